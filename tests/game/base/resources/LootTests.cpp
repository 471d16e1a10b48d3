/*
 * Follows pieces of loot frame by frame, at 0.02 s a frame, and checks when they fly, when they
 * are claimed and what reaches the saved inventory. A spawned piece waits out its own delay, flies
 * to its target for about 0.35 s and is then claimed and switched off. The base scene counts the
 * claims, which tells a single claim from a repeated one.
 */
#include <gtest/gtest.h>

#include "game/base/resources/Loot.h"
#include "tests/support/game/ResourceTestScene.h"

namespace {

class LootTest : public ResourceTestScene {};

TEST_F(LootTest, FliesAfterItsDelayAndIsClaimedOnceAtTheEndOfTheFlight) {
    Loot* loot = Loot::Spawn(Resource::Type::Wood, {0, 1, 1}, &player->transform(), 5, true, {}, 1.0f);
    ASSERT_NE(loot, nullptr);
    const float delay = loot->AutoflyDelay();
    EXPECT_GE(delay, 0.35f);
    EXPECT_LE(delay, 0.45f);
    float flewAt = -1.0f;
    float claimedAt = -1.0f;
    for (int frame = 1; frame <= 100; ++frame) {
        w.Step(1);
        const float now = static_cast<float>(frame) * 0.02f;
        if (flewAt < 0.0f && loot->Flying()) flewAt = now;
        if (claimedAt < 0.0f && claims > 0) claimedAt = now;
    }
    EXPECT_NEAR(flewAt, delay, 0.021f);
    // Both times are read at frame ends, so the measured flight can be off by up to two frames,
    // 0.04 s.
    EXPECT_NEAR(claimedAt - flewAt, 0.35f, 0.041f);
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(SaveController::Inventory().wood, 5);
    EXPECT_FALSE(loot->gameObject().activeSelf());
}

TEST_F(LootTest, ACopyTakenAgainStartsFreshWithTheSameDelay) {
    Loot* first = Loot::Spawn(Resource::Type::Wood, {0, 1, 1}, &player->transform(), 1, true, {}, 1.0f);
    ASSERT_NE(first, nullptr);
    const float delay = first->AutoflyDelay();
    w.StepSeconds(1.0f);
    ASSERT_EQ(claims, 1);
    Loot* again = Loot::Spawn(Resource::Type::Wood, {0, 1, 1}, &player->transform(), 1, true, {}, 1.0f);
    // The claimed piece itself is handed out again, so the flying state of its first trip must be
    // gone.
    EXPECT_EQ(again, first);
    EXPECT_FALSE(again->Flying());
    EXPECT_FLOAT_EQ(again->AutoflyDelay(), delay);
    w.StepSeconds(1.0f);
    EXPECT_EQ(claims, 2);
}

TEST_F(LootTest, FollowsAMovingTarget) {
    Loot* loot = Loot::Spawn(Resource::Type::Wood, {0, 1, 1}, &player->transform(), 1, true, {}, 1.0f);
    ASSERT_NE(loot, nullptr);
    while (!loot->Flying()) w.Step(1);
    player->transform().SetPosition({10, 0, 0});
    // Twelve frames are 0.24 s of a 0.35 s flight: the loot is still under way, yet past half the
    // distance to the new position.
    w.Step(12);
    EXPECT_GT(loot->transform().position().x, 5.0f);
}

TEST_F(LootTest, AMissingTemplateIsSkippedWithAWarningAndTheStackStillClaimed) {
    Loot* loot = Loot::Spawn(Resource::Type::Stone, {0, 1, 1}, &player->transform(), 7, true, {}, 1.0f);
    EXPECT_EQ(loot, nullptr);
    EXPECT_TRUE(w.log->Contains("No loot template for resource type 4"));
    // No frame has been stepped, so the stack was claimed inside Spawn().
    EXPECT_EQ(SaveController::Inventory().stone, 7);
    EXPECT_EQ(claims, 1);
}

} // namespace
