/*
 * Verifies the arithmetic behind progression: experience from battles, the battles needed per
 * level, the level cap and the cost of building upgrades. The rules read static state, namely
 * saved progress and the remote config, and fall back to built-in tables when a remote one is
 * empty or unreadable. A test writes the saved values and config fields first and then calls the
 * rule, which picks up the change without a reload. The fixture resets all of that state before
 * and after each test, so the defaults apply until a test overrides them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/foundation/data/BuildingUpgradeData.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/save/SaveController.h"
#include "game/publisher/HalvaneManager.h"

namespace {

class GameRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SaveController::ResetForTests();
        HalvaneSpace::HalvaneManager::ResetForTests();
        Engine::Log::ResetForTests();
        // Clears the existing sinks so that only the fixture's memory sink receives messages,
        // which the parse failure test later searches.
        Engine::Log::ClearSinks();
        Engine::Log::AddSink(log);
    }
    void TearDown() override {
        SaveController::ResetForTests();
        HalvaneSpace::HalvaneManager::ResetForTests();
        Engine::Log::ResetForTests();
    }
    // Hands out the live config by reference, so an assignment in a test takes effect on the next
    // rule call.
    static HalvaneSpace::RemoteGameConfig& Remote() { return HalvaneSpace::HalvaneManager::remoteConfig; }
    // The saved index is one-based: the next battle's number.
    static void SetBattlesWon(int32_t won) { SaveController::General().scenarioIndex = won + 1; }
    static void SetPlayerLevel(int32_t level) { SaveController::Player().level = level; }

    std::shared_ptr<Engine::MemorySink> log = std::make_shared<Engine::MemorySink>();
};

// With the defaults, n battles give 140n + 15n(n-1)/2: the first pays 140 and each later one 15
// more than the one before. For n = 4 that is 560 + 90 = 650.
TEST_F(GameRulesTest, TotalExperienceFollowsTheDefaultTable) {
    struct Case {
        int32_t won;
        int64_t xp;
    } cases[] = {{0, 0}, {1, 140}, {2, 295}, {4, 650}, {5, 850}, {16, 4040}, {22, 6545}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won);
        SetBattlesWon(c.won);
        EXPECT_EQ(GameUtils::GetTotalXp(), c.xp);
    }
}

// Ties the total to the gain of each single battle, using a reward and bonus other than the
// defaults. If one formula changes without the other, the first battle count where they part is
// reported.
TEST_F(GameRulesTest, TotalExperienceIsTheSumOfTheBattleGains) {
    Remote().battle_xp_reward = 200;
    Remote().battle_xp_bonus_per_level = 7;
    int64_t sum = 0;
    for (int32_t won = 1; won <= 30; ++won) {
        sum += GameUtils::GetXpGainForCombatLevel(won);
        SetBattlesWon(won);
        ASSERT_EQ(GameUtils::GetTotalXp(), sum) << won;
    }
}

TEST_F(GameRulesTest, TotalExperienceSaturatesAtThe32BitBoundsInsteadOfOverflowing) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* name;
        int32_t won;
        int32_t reward;
        int64_t xp;
    } cases[] = {
        {"the last exact total below the bound", 16000, 140, 16000LL * 140 + 15LL * 16000 * 15999 / 2},
        {"the first total past the bound", 17000, 140, kMax},
        // From here the sum used to overflow 64 bits and come out negative.
        {"the index where 64 bits overflowed", 1108955780, 140, kMax},
        {"the largest stored index", std::numeric_limits<int32_t>::max() - 1, 140, kMax},
        {"a negative reward", std::numeric_limits<int32_t>::max() - 1, std::numeric_limits<int32_t>::min(),
         kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Remote().battle_xp_reward = c.reward;
        // The bonus is switched off for the negative reward. At that battle count the growing
        // bonus would outweigh the reward and push the total to the upper bound instead of the
        // lower.
        Remote().battle_xp_bonus_per_level = c.reward < 0 ? 0 : 15;
        SetBattlesWon(c.won);
        EXPECT_EQ(GameUtils::GetTotalXp(), c.xp);
    }
}

// Battle 0 is treated like battle 1, so the bonus is not subtracted. Battle 4 pays 140 + 3 * 15 =
// 185.
TEST_F(GameRulesTest, BattleGainsStartAtTheRewardAndGrowByTheBonus) {
    EXPECT_EQ(GameUtils::GetXpGainForCombatLevel(0), 140);
    EXPECT_EQ(GameUtils::GetXpGainForCombatLevel(1), 140);
    EXPECT_EQ(GameUtils::GetXpGainForCombatLevel(4), 185);
}

// The answer is the smallest battle count whose total reaches the level's requirement. Level 5
// asks for 750: four battles give 650 and five give 850, so five are needed. Level 1 needs none.
TEST_F(GameRulesTest, CombatsNeededMatchTheLevelTable) {
    struct Case {
        int32_t level;
        int32_t combats;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {5, 5}, {6, 7}, {10, 16}, {12, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(GameUtils::CombatsNeededForLevel(c.level), c.combats);
    }
}

TEST_F(GameRulesTest, CombatsNeededEndsWhenBattlesGiveNoExperience) {
    struct Case {
        const char* name;
        int32_t reward;
        int32_t bonus;
    } cases[] = {{"zero", 0, 0}, {"negative", -10, 0}, {"shrinking", 10, -20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Remote().battle_xp_reward = c.reward;
        Remote().battle_xp_bonus_per_level = c.bonus;
        EXPECT_EQ(GameUtils::CombatsNeededForLevel(5), GameUtils::NO_FINITE_COMBATS);
    }
}

TEST_F(GameRulesTest, MaxLevelIsTwelveWithTheDefaultTable) {
    SetPlayerLevel(11);
    EXPECT_FALSE(GameUtils::IsMaxLevel());
    SetPlayerLevel(12);
    EXPECT_TRUE(GameUtils::IsMaxLevel());
    // There is no entry beyond the last level, so callers should ask IsMaxLevel before looking up
    // the next requirement.
    EXPECT_THROW(GameUtils::GetXpRequirementForLevel(13), std::out_of_range);
}

TEST_F(GameRulesTest, RemoteLevelTableOverridesTheDefault) {
    // The first entry belongs to level 2, as level 1 needs no experience. Two entries therefore
    // make level 3 the highest.
    Remote().level_xp_requirements = "[100,300]";
    EXPECT_EQ(GameUtils::GetXpRequirementForLevel(3), 300);
    EXPECT_EQ(GameUtils::CombatsNeededForLevel(3), 3); // 140 + 155 < 300 <= 465
    SetPlayerLevel(3);
    EXPECT_TRUE(GameUtils::IsMaxLevel());
}

TEST_F(GameRulesTest, EmptyOrBrokenRemoteTablesUseTheBuiltInOnes) {
    // An empty list, an empty string and text that is not JSON lead to the same fallback. The
    // built-in multiplier is 1 for the level 11 player set here.
    for (const char* text : {"[]", "", "oops"}) {
        SCOPED_TRACE(text);
        Remote().level_xp_requirements = text;
        Remote().resource_requirement_multiplier_by_level = text;
        SetPlayerLevel(11);
        EXPECT_FALSE(GameUtils::IsMaxLevel());
        EXPECT_EQ(GameUtils::GetXpRequirementForLevel(5), 750);
        EXPECT_EQ(GameUtils::CombatsNeededForLevel(12), 22);
        EXPECT_FLOAT_EQ(GameUtils::GetCurrentResourceRequirementMultiplier(), 1.0f);
    }
    EXPECT_TRUE(log->Contains("Failed To parse oops"));
}

// Level 1 reads the first entry, and levels below it do too. With three entries, level 7 is held
// at the third, 1.5.
TEST_F(GameRulesTest, MultiplierPicksThePlayersLevelAndClampsToTheLast) {
    Remote().resource_requirement_multiplier_by_level = "[1,1.2,1.5]";
    struct Case {
        int32_t level;
        float multiplier;
    } cases[] = {{-3, 1.0f}, {0, 1.0f}, {1, 1.0f}, {2, 1.2f}, {3, 1.5f}, {7, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetPlayerLevel(c.level);
        EXPECT_FLOAT_EQ(GameUtils::GetCurrentResourceRequirementMultiplier(), c.multiplier);
    }
}

// A save with level 0 or below must not index before the table or count as maxed, whichever way
// the built-in table came to be used.
TEST_F(GameRulesTest, SavedLevelBelowOneCountsAsLevelOne) {
    SetPlayerLevel(0);
    EXPECT_FALSE(GameUtils::IsMaxLevel());
    Remote().level_xp_requirements = "[]";
    SetPlayerLevel(-5);
    EXPECT_FALSE(GameUtils::IsMaxLevel());
}

// Makes upgrade data with one step per amount, each asking for wood alone and leaving its second
// list empty.
BuildingUpgradeData WoodSteps(std::vector<int32_t> amounts) {
    BuildingUpgradeData data;
    for (int32_t amount : amounts) data.levelRequirements.push_back({{{Resource::Type::Wood, amount}}, {}});
    return data;
}

TEST_F(GameRulesTest, CostsAreRoundedToMultiplesOfFive) {
    struct Case {
        const char* name;
        std::string multipliers;
        int32_t playerLevel;
        int32_t authored;
        int32_t asked;
    } cases[] = {{"21 at 1", "[1]", 1, 21, 20},      {"22 at 1", "[1]", 1, 22, 25},
                 {"23 at 1", "[1]", 1, 23, 25},      {"23 at 1.5", "[1,1.2,1.5]", 3, 23, 35},
                 {"empty table", "[]", 4, 22, 25},   {"level 0", "[1.2,2]", 0, 10, 15},
                 {"half to even", "[0.5]", 1, 13, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Remote().resource_requirement_multiplier_by_level = c.multipliers;
        SetPlayerLevel(c.playerLevel);
        BuildingUpgradeData data = WoodSteps({c.authored});
        auto asked = data.GetResourceRequirement(0);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].type, Resource::Type::Wood);
        EXPECT_EQ(asked[0].amount, c.asked);
        // The scaled cost is returned separately and the authored amount stays as it was, so
        // asking again does not multiply it twice.
        EXPECT_EQ(data.levelRequirements[0].resourceRequirements[0].amount, c.authored);
    }
}

// Steps count from zero here, unlike player levels. Index -1 gives the first step, and 3 or 9 the
// last of three. Clamping needs at least one step to land on, so data without steps throws.
TEST_F(GameRulesTest, LevelRequirementLookupsClampIntoTheTable) {
    BuildingUpgradeData data = WoodSteps({10, 20, 30});
    EXPECT_EQ(data.GetLevelRequirement(-1).resourceRequirements[0].amount, 10);
    EXPECT_EQ(data.GetLevelRequirement(1).resourceRequirements[0].amount, 20);
    EXPECT_EQ(data.GetLevelRequirement(3).resourceRequirements[0].amount, 30);
    EXPECT_EQ(data.GetResourceRequirement(9)[0].amount, 30);
    EXPECT_TRUE(data.IsConditionMet(0));
    EXPECT_THROW(BuildingUpgradeData{}.GetLevelRequirement(0), std::out_of_range);
}

} // namespace
