/*
 * Checks how a JSON document is laid over the built-in game record: valid members replace
 * defaults, the others are skipped and logged. RemoteGameConfig::Members drives both the reading
 * and the Dump helper, so comparing two dumps covers the whole record and shows that no other
 * member changed. The fixture sends the log to a memory sink, where the tests count errors or look
 * for texts. The last fixture test follows list-valued keys further, from stored text to the point
 * where JsonWrap parses them.
 */
#include "game/publisher/RemoteGameConfig.h"

#include "engine/core/Log.h"
#include "game/foundation/core/JsonWrap.h"
#include "game/publisher/HalvaneManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <variant>

namespace {

using HalvaneSpace::HalvaneManager;
using HalvaneSpace::RemoteGameConfig;

class RemoteGameConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Earlier sinks are removed before this one is added, so the entries belong to the current
        // test alone.
        Engine::Log::ResetForTests();
        Engine::Log::ClearSinks();
        Engine::Log::AddSink(log);
        HalvaneManager::ResetForTests();
    }
    void TearDown() override { Engine::Log::ResetForTests(); }

    std::shared_ptr<Engine::MemorySink> log = std::make_shared<Engine::MemorySink>();
};

// Every member as text, to compare whole records.
std::string Dump(const RemoteGameConfig& config) {
    std::string out;
    for (const auto& member : RemoteGameConfig::Members()) {
        out += member.key;
        out += '=';
        // The table holds pointers to members of several types, and visit picks the branch for
        // each. The type test must say const std::string& because config is const. Numbers go
        // through to_string, which prints floats with six decimals, so a smaller difference would
        // not show.
        std::visit(
            [&](auto field) {
                if constexpr (std::is_same_v<decltype(config.*field), const std::string&>)
                    out += config.*field;
                else
                    out += std::to_string(config.*field);
            },
            member.field);
        out += '\n';
    }
    return out;
}

TEST_F(RemoteGameConfigTest, TheTableHoldsEverySnakeCaseKeyOnce) {
    std::set<std::string> keys;
    for (const auto& member : RemoteGameConfig::Members()) {
        // insert reports false for a key already in the set, so a duplicate is named here instead
        // of only lowering the total.
        EXPECT_TRUE(keys.insert(member.key).second) << member.key;
    }
    EXPECT_EQ(keys.size(), 78u);
}

TEST_F(RemoteGameConfigTest, APartialDocumentKeepsTheDefaultsOfTheRest) {
    auto config =
        RemoteGameConfig::FromJson(nlohmann::json::parse(R"({"battle_xp_reward":200,"unknown_key":1})"));

    EXPECT_EQ(config.battle_xp_reward, 200);
    RemoteGameConfig expected;
    expected.battle_xp_reward = 200;
    // One changed member on a fresh record has to give the same dump, which proves that the other
    // 77 kept their defaults.
    EXPECT_EQ(Dump(config), Dump(expected));
    EXPECT_EQ(config.ad_resource_pack_min_level, -1);
    EXPECT_FLOAT_EQ(config.player_move_speed_base, 9.0f);
    EXPECT_EQ(config.rewarded_ad_after_objective, "");
    // An unknown key is ignored without a log entry, unlike a known key of the wrong type.
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(RemoteGameConfigTest, EveryKindOfMemberIsRead) {
    auto config = RemoteGameConfig::FromJson(nlohmann::json::parse(
        R"({"revive_timer":5,"gold_multiplier":2,"cooldown_multiplier":0.25,"rewarded_ad_after_objective":"obj_3","banner_padding":120.0})"));

    EXPECT_EQ(config.revive_timer, 5);
    // The JSON integer 2 is accepted for a float member. In return the integer banner_padding
    // accepts 120.0, since it has no fractional part.
    EXPECT_FLOAT_EQ(config.gold_multiplier, 2.0f);
    EXPECT_FLOAT_EQ(config.cooldown_multiplier, 0.25f);
    EXPECT_EQ(config.rewarded_ad_after_objective, "obj_3");
    EXPECT_EQ(config.banner_padding, 120);
}

TEST_F(RemoteGameConfigTest, WrongTypedMembersAreSkippedWithAnErrorAndKeepTheirDefault) {
    struct Case {
        const char* json;
        const char* key;
    };
    // The number cases probe the limits: 1.5 has a fraction, 5000000000 exceeds the 32-bit maximum
    // of 2147483647, and 1e300 and -1e39 are finite doubles beyond the float range of about 3.4e38
    // on either side.
    const Case cases[] = {
        {R"({"battle_xp_reward":"many"})", "battle_xp_reward"},
        {R"({"battle_xp_reward":1.5})", "battle_xp_reward"},
        {R"({"battle_xp_reward":5000000000})", "battle_xp_reward"},
        {R"({"battle_xp_reward":null})", "battle_xp_reward"},
        {R"({"gold_multiplier":true})", "gold_multiplier"},
        {R"({"gold_multiplier":1e300})", "gold_multiplier"},
        {R"({"cooldown_multiplier":-1e39})", "cooldown_multiplier"},
        {R"({"level_xp_requirements":[1,2]})", "level_xp_requirements"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // The sink collects across the loop, so without this the count of one error would hold
        // only for the first case.
        log->entries.clear();
        auto document = nlohmann::json::parse(c.json);
        // A valid member beside the bad one shows that reading goes on after a skip.
        document["revive_timer"] = 8;

        auto config = RemoteGameConfig::FromJson(document);

        RemoteGameConfig expected;
        expected.revive_timer = 8;
        EXPECT_EQ(Dump(config), Dump(expected));
        EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
        EXPECT_TRUE(log->Contains(c.key));
    }
}

TEST_F(RemoteGameConfigTest, MemberNamesMatchInAnyLetterCaseTheExactOneFirst) {
    auto config = RemoteGameConfig::FromJson(
        nlohmann::json::parse(R"({"Battle_XP_Reward":300,"REVIVE_TIMER":4,"revive_timer":6})"));

    EXPECT_EQ(config.battle_xp_reward, 300);
    // REVIVE_TIMER sorts before revive_timer in the parsed object, so a search that took the first
    // match in any case would return 4.
    EXPECT_EQ(config.revive_timer, 6);
}

TEST_F(RemoteGameConfigTest, NotAnObjectKeepsEveryDefault) {
    auto config = RemoteGameConfig::FromJson(nlohmann::json::parse("[1,2]"));

    EXPECT_EQ(Dump(config), Dump(RemoteGameConfig{}));
    EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
}

TEST_F(RemoteGameConfigTest, ListsAndObjectsInTheErrorAreQuotedWithoutTheirContents) {
    // Writing a value out recurses once per level; 100,000 levels used to end the game here.
    nlohmann::json deep = nlohmann::json::array();
    // Each pass wraps the value in one more array. Moving it avoids a copy of the whole nest,
    // which would grow costlier with depth.
    for (int i = 0; i < 100000; ++i) deep = nlohmann::json::array({std::move(deep)});
    nlohmann::json document = {{"revive_timer", std::move(deep)}, {"battle_xp_reward", {{"a", 1}}}};

    auto config = RemoteGameConfig::FromJson(document);

    EXPECT_EQ(Dump(config), Dump(RemoteGameConfig{}));
    EXPECT_TRUE(log->Contains("\"revive_timer\" has the wrong type or is out of range and was skipped: [...]"));
    EXPECT_TRUE(log->Contains("\"battle_xp_reward\" has the wrong type or is out of range and was skipped: {...}"));
    EXPECT_EQ(RemoteGameConfig::FromJson(nlohmann::json::array({1})).revive_timer, RemoteGameConfig{}.revive_timer);
    EXPECT_TRUE(log->Contains("game_config is not a JSON object: [...]"));
}

TEST_F(RemoteGameConfigTest, JsonArrayKeysAreKeptAsTextAndParsedAtUse) {
    EXPECT_EQ(JsonWrap<int>::FromJson(HalvaneManager::remoteConfig.level_xp_requirements, ""),
              (std::vector<int>{90, 255, 435, 750, 1210, 1740, 2215, 2865, 3955, 5180, 6510}));
    EXPECT_EQ(
        JsonWrap<float>::FromJson(HalvaneManager::remoteConfig.resource_requirement_multiplier_by_level, ""),
        (std::vector<float>{1.0f}));

    // "90;255" is a valid string, so reading accepts it without a log entry. That it is no JSON
    // list shows only when JsonWrap parses it, which logs the failure and returns the default
    // passed in, [100].
    auto config = RemoteGameConfig::FromJson(nlohmann::json::parse(R"({"level_xp_requirements":"90;255"})"));
    EXPECT_EQ(config.level_xp_requirements, "90;255");
    EXPECT_TRUE(log->entries.empty());

    EXPECT_EQ(JsonWrap<int>::FromJson(config.level_xp_requirements, "[100]"), (std::vector<int>{100}));
    EXPECT_TRUE(log->Contains("Failed To parse 90;255, with default [100]"));
}

// Raising `initialized` is the start-up's (HalvaneManagerTests).
TEST(HalvaneManager, StartsWithTheBuiltInRecord) {
    // This test does not use the fixture, so it has to reset the statics itself.
    HalvaneManager::ResetForTests();
    EXPECT_FALSE(HalvaneManager::initialized);
    EXPECT_FALSE(HalvaneManager::noAds);
    EXPECT_EQ(HalvaneManager::remoteConfig.battle_gold_reward, 25);
}

} // namespace
