#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game/ResourceTestScene.h"

namespace {

class ResourceDepositTest : public ResourceTestScene {};

TEST_F(ResourceDepositTest, ThreeAxeSwingsDepleteItAndEveryStackIsClaimedOnce) {
    ResourceDeposit* tree = AddDeposit("tree", {0, 0, 2});
    int depletions = 0;
    tree->onResourceDepleted.Add([&] { ++depletions; });

    std::vector<int> swingSteps;
    int lastHits = 0;
    for (int step = 1; step <= 60; ++step) {
        w.Step(1);
        if (tree->HitCount() != lastHits) {
            swingSteps.push_back(step);
            lastHits = tree->HitCount();
        }
        if (step < 53) {
            EXPECT_FALSE(tree->IsDepleted()) << "step " << step;
        }
    }
    EXPECT_EQ(swingSteps, (std::vector<int>{1, 27, 53}));
    EXPECT_TRUE(tree->IsDepleted());
    EXPECT_EQ(depletions, 1);

    w.StepSeconds(2.0f);
    EXPECT_EQ(claims, 6);
    EXPECT_EQ(claimed, 24);
    EXPECT_EQ(SaveController::Inventory().wood, 24);
    EXPECT_FALSE(w.log->Contains("No loot template"));
}

struct FirstHitCase {
    const char* name;
    int total; // the deposit's hit count
    int hits;  // taken before the player turns away, one swing every 26 frames
};

class RegrowthClockTest : public ResourceDepositTest, public ::testing::WithParamInterface<FirstHitCase> {};

// The game clock counts whole seconds, real time rounded to the nearest (halves to even). The first
// hit (frame 1, 0.02 s) stamps the run's first second; the clock reads that second + 15 from 14.52 s
// of real time on, so the deposit is full again on frame 726, not a frame earlier or later (16 s
// would be frame 776). Later hits of the cycle, and the depletion, leave the stamp alone.
TEST_P(RegrowthClockTest, RegrowsOnTheFrameFifteenSecondsAfterTheFirstHitOfTheCycle) {
    ResourceDeposit* tree = AddDeposit("tree", {0, 0, 2}, GetParam().total);
    int frame = 0;
    while (tree->HitCount() < GetParam().hits && frame < 400) {
        w.Step(1);
        ++frame;
    }
    ASSERT_EQ(tree->HitCount(), GetParam().hits);
    EXPECT_EQ(tree->RegenTimestamp(), static_cast<int64_t>(Clock));
    // Turned away: the tree is left alone.
    player->transform().SetForward({0, 0, -1});
    while (frame < 725) {
        w.Step(1);
        ++frame;
        ASSERT_FALSE(tree->Full()) << "frame " << frame;
    }
    EXPECT_EQ(GameTime::Now(), static_cast<int64_t>(Clock) + 14);
    w.Step(1);
    EXPECT_TRUE(tree->Full()) << "frame 726";
    EXPECT_EQ(GameTime::Now(), static_cast<int64_t>(Clock) + 15);
}

INSTANTIATE_TEST_SUITE_P(Hits, RegrowthClockTest,
                         ::testing::Values(FirstHitCase{"OneHit", 10, 1},
                                           FirstHitCase{"SixHitsOverThreeSeconds", 10, 6},
                                           FirstHitCase{"DepletedBySecondOne", 3, 3}),
                         [](const ::testing::TestParamInfo<FirstHitCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ResourceDepositTest, ADeviceClockChangeDuringPlayDoesNotMoveRegrowth) {
    ResourceDeposit* tree = AddDeposit("tree", {0, 0, 2});
    player->transform().SetForward({0, 0, -1});
    w.Step(1);
    const int64_t startOfRun = GameTime::Now();
    // The player winds the clock ten hours ahead, then hits the tree.
    Engine::Time::SetDeviceClockUnix(Clock + 36000.0);
    player->transform().SetForward({0, 0, 1});
    w.Step(1);
    ASSERT_EQ(tree->HitCount(), 1);
    EXPECT_EQ(tree->RegenTimestamp(), startOfRun);
    player->transform().SetForward({0, 0, -1});
    w.StepSeconds(10.0f);
    EXPECT_FALSE(tree->Full());
    w.StepSeconds(6.0f);
    EXPECT_TRUE(tree->Full());
}

struct RegrowCase {
    const char* name;
    float factor;
    int64_t seconds;
};

class RegrowDurationTest : public ResourceDepositTest, public ::testing::WithParamInterface<RegrowCase> {};

TEST_P(RegrowDurationTest, IsTheRemoteTimeTimesTheFactorRoundedHalfToEven) {
    ResourceDeposit* tree = AddDeposit("tree", {0, 0, 2});
    tree->SetRespawnTimeFactor(GetParam().factor);
    EXPECT_EQ(tree->RegrowDuration(), GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(Factors, RegrowDurationTest,
                         ::testing::Values(RegrowCase{"Default", 1.0f, 15}, RegrowCase{"Half", 0.5f, 8},
                                           RegrowCase{"SevenTenths", 0.7f, 10},
                                           RegrowCase{"Double", 2.0f, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourceDepositTest, VisualStagesGoFromFullToDepletedAndBack) {
    ResourceDeposit* rock = AddDeposit("rock", {0, 0, 2}, 4, 1, 1, ToolType::Pickaxe, Resource::Type::Stone);
    auto stages = w.Load(R"({ "objects": [ { "id": "s0", "name": "S0" }, { "id": "s1", "name": "S1" },
                                            { "id": "s2", "name": "S2" } ] })");
    for (auto* stage : stages) rock->visualStages.emplace_back(stage);
    // Stage shown after each hit count with 4 hits and 3 stages: ceil(remaining/4 * 2).
    const int expected[] = {2, 2, 1, 1, 0};
    for (int hits = 0; hits <= 4; ++hits) {
        SCOPED_TRACE(hits);
        EXPECT_EQ(rock->VisualStageIndex(), expected[hits]);
        if (hits < 4) rock->PlayerGather(gatherer);
    }
    EXPECT_TRUE(rock->IsDepleted());
    EXPECT_TRUE(stages[0]->activeSelf());
    EXPECT_FALSE(stages[2]->activeSelf());
    rock->RestoreFull();
    EXPECT_TRUE(stages[2]->activeSelf());
    EXPECT_FALSE(stages[0]->activeSelf());
    EXPECT_FALSE(rock->IsDepleted());
}

TEST_F(ResourceDepositTest, AMissingDataDestroysTheDepositWithAWarning) {
    auto roots = w.Load(R"({ "objects": [ { "id": "bare", "name": "BareTree", "layer": 6,
        "components": [ { "type": "ResourceDeposit" } ] } ] })");
    Engine::Ref<Engine::GameObject> deposit(roots[0]);
    w.Step(2);
    EXPECT_FALSE(deposit);
    EXPECT_TRUE(w.log->Contains("Data not found for BareTree, destroying object."));
}

} // namespace
