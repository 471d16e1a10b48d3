/*
 * Tests that setting a radius lays a line renderer's points evenly on a ring in the local xy
 * plane. The fixture builds the circle and keeps its line, from which the tests read the points
 * back.
 */
#include "game/presentation/effects/TargetCircle.h"

#include "engine/render/LineRenderer.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class TargetCircleTest : public ::testing::Test {
protected:
    // The renderer is assigned by hand before any radius is set, as SetRadius writes its points
    // there. The line member follows the circle made last.
    TargetCircle* MakeCircle(int segments) {
        Engine::GameObject* object = h.world.CreateGameObject("Circle");
        line = object->AddComponent<Engine::LineRenderer>();
        auto* circle = object->AddComponent<TargetCircle>();
        circle->lineRenderer = line;
        circle->segments = segments;
        return circle;
    }
    TestSupport::HeadlessWorld h;
    Engine::LineRenderer* line = nullptr;
};

TEST_F(TargetCircleTest, SetRadiusLaysTheSegmentsOnARingStartingAtTheTop) {
    TargetCircle* circle = MakeCircle(10);
    circle->SetRadius(1.5f);
    ASSERT_EQ(line->positionCount(), 10);
    EXPECT_FLOAT_EQ(circle->radius, 1.5f);
    const Engine::Vector3 first = line->GetPosition(0);
    EXPECT_FLOAT_EQ(first.x, 0.0f);
    EXPECT_FLOAT_EQ(first.y, 1.5f);
    EXPECT_FLOAT_EQ(first.z, 0.0f);
    for (int i = 0; i < 10; ++i) {
        const Engine::Vector3 p = line->GetPosition(i);
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 1.5f, 1e-5f) << i;
        EXPECT_EQ(p.z, 0.0f) << i;
    }
    // A quarter turn on goes clockwise: to +x.
    EXPECT_NEAR(line->GetPosition(5).y, -1.5f, 1e-5f);
    // Ten segments lie 36 degrees apart, so point 5 is half a turn from the top and point 2, at 72
    // degrees, has x = 1.5 * sin 72, about 1.43. Its sign fixes the direction of the ring.
    EXPECT_GT(line->GetPosition(2).x, 0.0f);
}

// The count stays at 10 after a second call, and point 0 moves from y = 3 to y = 1.
TEST_F(TargetCircleTest, ASmallerRadiusReplacesTheRingInsteadOfAddingPoints) {
    TargetCircle* circle = MakeCircle(10);
    circle->SetRadius(3.0f);
    circle->SetRadius(1.0f);
    ASSERT_EQ(line->positionCount(), 10);
    EXPECT_FLOAT_EQ(line->GetPosition(0).y, 1.0f);
}

} // namespace
