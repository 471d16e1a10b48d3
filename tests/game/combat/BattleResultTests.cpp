/*
 * Checks how a battle's outcome turns into stored progress and experience. The tests set the save
 * and the static combatWon flag, call CheckXpGain once, then read the same state back. That state
 * outlives a single test, so the fixture clears it both before and after, and initializes the save
 * only once the resets are done.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "game/combat/CombatInstance.h"
#include "game/foundation/save/SaveController.h"
#include "game/publisher/HalvaneManager.h"

namespace {

class BattleResult : public ::testing::Test {
protected:
    void SetUp() override {
        CombatInstance::ResetForTests();
        SaveController::ResetForTests();
        HalvaneSpace::HalvaneManager::ResetForTests();
        SaveController::Initialize();
    }
    void TearDown() override {
        CombatInstance::ResetForTests();
        SaveController::ResetForTests();
        HalvaneSpace::HalvaneManager::ResetForTests();
    }
};

struct StoredIndexCase {
    const char* name;
    int32_t stored;
};

class PaidWin : public BattleResult, public ::testing::WithParamInterface<StoredIndexCase> {};

const StoredIndexCase kStoredIndexCases[] = {
    {"Tampered", -5},
    {"EmptyRecord", 0},
    {"NewGame", 1},
};

// The index counts as at least 1 before the win is added, so -5, 0 and 1 all end at 2, which
// stands for one battle won and its 140 experience.
TEST_P(PaidWin, AWinFromAStoredIndexAtOrBelowOneCountsAsTheFirst) {
    SaveController::General().scenarioIndex = GetParam().stored;
    CombatInstance::combatWon = true;
    EXPECT_TRUE(CombatInstance::CheckXpGain());
    EXPECT_EQ(SaveController::General().scenarioIndex, 2);
    EXPECT_EQ(SaveController::Player().xp, 140);
    EXPECT_FALSE(CombatInstance::combatWon);
}

INSTANTIATE_TEST_SUITE_P(StoredIndexes, PaidWin, ::testing::ValuesIn(kStoredIndexCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleResult, AtTheHighestLevelAWinStaysPending) {
    SaveController::General().scenarioIndex = 4;
    SaveController::Player().level = 12;
    SaveController::Player().xp = 9999;
    CombatInstance::combatWon = true;
    EXPECT_FALSE(CombatInstance::CheckXpGain());
    EXPECT_TRUE(CombatInstance::combatWon);
    EXPECT_EQ(SaveController::General().scenarioIndex, 4);
    EXPECT_EQ(SaveController::Player().xp, 9999);
}

TEST_F(BattleResult, TheHighestStoredIndexDoesNotWrap) {
    SaveController::General().scenarioIndex = std::numeric_limits<int32_t>::max();
    CombatInstance::combatWon = true;
    EXPECT_TRUE(CombatInstance::CheckXpGain());
    // One more than the largest int32_t would overflow, so the index stays put although the win is
    // still accepted.
    EXPECT_EQ(SaveController::General().scenarioIndex, std::numeric_limits<int32_t>::max());
}

TEST_F(BattleResult, WithoutAWinExperienceFollowsTheBattlesWon) {
    SaveController::General().scenarioIndex = 3;
    SaveController::Player().xp = 5;
    EXPECT_FALSE(CombatInstance::CheckXpGain());
    EXPECT_EQ(SaveController::General().scenarioIndex, 3);
    // Index 3 stands for two battles won, so the total is 295; it replaces the stored 5 and is not
    // added to it.
    EXPECT_EQ(SaveController::Player().xp, 140 + 155);
}

} // namespace
