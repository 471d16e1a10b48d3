/*
 * Checks that the scale toggle shrinks an object before deactivating it, and activates it before
 * growing it.
 */
#include "game/foundation/core/TweenHelpers.h"

#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(TweenHelpersTest, ScaleOutDeactivatesAfterAQuarterSecondOfGameTime) {
    TestSupport::HeadlessWorld w{0.05f};
    Engine::GameObject* object = w.world.CreateGameObject("Popup");

    TweenHelpers::ToggleWithScaleAnim(object->transform(), false, true, 1.0f);
    w.Step(4); // 0.2 s
    EXPECT_TRUE(object->activeSelf());
    // Four frames make 0.2 s, short of the quarter second; two more make 0.3 s and pass it.
    w.Step(2);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_NEAR(object->transform().localScale().x, 0.0f, 1e-5f);

    TweenHelpers::ToggleWithScaleAnim(object->transform(), true, true, 2.0f);
    EXPECT_TRUE(object->activeSelf()) << "activated at once";
    w.Step(6);
    EXPECT_NEAR(object->transform().localScale().y, 2.0f, 1e-5f);
}

} // namespace
