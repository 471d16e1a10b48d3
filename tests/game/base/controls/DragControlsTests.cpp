/*
 * Checks that a one-finger drag is reported as vertical movement per update, and when that input
 * counts as ended. The fixture loads one DragControls object and subscribes to its two static
 * events, storing each reported movement and counting the endings. Tests inject finger input, step
 * the world and compare what was gathered.
 */
#include "game/base/controls/DragControls.h"

#include "engine/input/InputSystem.h"
#include "game/base/controls/RegisterBaseControlsComponents.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DragControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears the static state before subscribing; TearDown does it again because the handlers
        // capture this fixture.
        DragControls::ResetForTests();
        RegisterBaseControlsComponents(w.registry());
        w.Load(R"({ "objects": [ { "name": "Drag", "components": [ { "type": "DragControls" } ] } ] })");
        DragControls::OnInputChanged.Add([this](float dy) { changes.push_back(dy); });
        DragControls::OnInputEnded.Add([this] { ++ended; });
        w.Step();
    }
    void TearDown() override { DragControls::ResetForTests(); }

    TestSupport::HeadlessWorld w{1.0f / 60};
    std::vector<float> changes;
    int ended = 0;
};

TEST_F(DragControlsTest, ReportsTheVerticalMovementOfEachUpdate) {
    auto& input = Engine::InputSystem::Current();
    input.InjectFingerDown(0, {500, 500});
    w.Step();
    // The x jumps from 500 to 900 and later to 100 without affecting the result, as only y is
    // measured.
    input.InjectFingerMove(0, {900, 530});
    w.Step();
    input.InjectFingerMove(0, {100, 520});
    w.Step();

    // Each value is the difference from the previous update: 0 on landing, 530 - 500 = 30, then
    // 520 - 530 = -10. It is not the distance from the start, which would be 20 at the end.
    EXPECT_EQ(changes, (std::vector<float>{0.0f, 30.0f, -10.0f}));
}

TEST_F(DragControlsTest, ASecondFingerOrLiftingEndsTheInput) {
    auto& input = Engine::InputSystem::Current();
    input.InjectFingerDown(0, {500, 500});
    w.Step();
    input.InjectFingerDown(1, {100, 100});
    w.Step();
    EXPECT_EQ(ended, 1);

    input.InjectFingerUp(0);
    input.InjectFingerUp(1);
    w.Step();
    // One ending came from the second finger, and each of the two lifts adds another, even though
    // both happen in the same frame.
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(changes.back(), 0.0f);
}

TEST_F(DragControlsTest, ADestroyedDragControlsFeedsNothing) {
    w.world.Destroy(w.world.FindGameObject("Drag"));
    w.Step();
    auto& input = Engine::InputSystem::Current();
    input.InjectFingerDown(0, {500, 500});
    input.InjectFingerMove(0, {500, 600});
    w.Step();

    EXPECT_TRUE(changes.empty());
}

} // namespace
