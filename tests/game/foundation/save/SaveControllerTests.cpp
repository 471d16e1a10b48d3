/*
 * Checks how the save records get from PlayerPrefs into memory and back, above all when the stored
 * text is damaged. Initialize loads the six records once per run and gives a new record for a key
 * that is absent. A text that cannot be read is copied to the same key with _CORRUPT added and
 * logged as an error, and its record starts anew while the others load as usual. Cases put texts
 * into the store first, then load, and then compare the records, the stored texts and the captured
 * log.
 */
#include "game/foundation/save/SaveController.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/save/PersistentData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Engine::PlayerPrefs;

class SaveControllerTest : public ::testing::Test {
protected:
    // Initialize does its work once per run, so without the SaveController reset a later case
    // would still see the records of an earlier one. The sinks are cleared before the memory sink
    // is added, so the log checks read just what reaches that sink.
    void SetUp() override {
        PlayerPrefs::ResetForTests();
        PersistentData::ResetForTests();
        SaveController::ResetForTests();
        GameEvents::ResetForTests();
        Engine::Log::ResetForTests();
        Engine::Log::ClearSinks();
        Engine::Log::AddSink(log);
    }
    void TearDown() override { Engine::Log::ResetForTests(); }

    std::shared_ptr<Engine::MemorySink> log = std::make_shared<Engine::MemorySink>();
};

TEST_F(SaveControllerTest, FirstRunWritesTheSixNewRecordsAndListsTheirKeysWithoutFlushing) {
    // Clears the pending mark, so the pending changes seen at the end come from Initialize, which
    // must write without flushing.
    PlayerPrefs::Save();
    SaveController::Initialize();

    EXPECT_EQ(PlayerPrefs::GetString("SETTINGS_DATA"),
              R"({"hapticsOn":true,"musicOn":true,"soundsOn":true})");
    // Members that are false or 0 in a new record are left out: neither appRated nor xp appears in
    // these texts, while empty lists and maps are still written.
    EXPECT_EQ(PlayerPrefs::GetString("GENERAL_DATA"), R"({"analyticsLevel":1,"scenarioIndex":1})");
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_DATA"),
              R"({"completedObjectives":[],"level":1,"unlockedUnits":[]})");
    EXPECT_EQ(PlayerPrefs::GetString("TUTORIAL_DATA"), "{}");
    EXPECT_EQ(PlayerPrefs::GetString("INVENTORY_DATA"), "{}");
    EXPECT_EQ(PlayerPrefs::GetString("BASE_SAVE_KEY"), R"({"buildingMap":{},"storageMap":{}})");
    // The keys stand in the order in which the records were written, with the list's own key right
    // after the first.
    EXPECT_EQ(
        PlayerPrefs::GetString("STORED_KEYS"),
        R"(["SETTINGS_DATA","STORED_KEYS","GENERAL_DATA","PLAYER_DATA","TUTORIAL_DATA","INVENTORY_DATA","BASE_SAVE_KEY"])");
    EXPECT_FALSE(PlayerPrefs::HasKey("HUB_DATA"));
    EXPECT_TRUE(PlayerPrefs::HasPendingChanges());
}

TEST_F(SaveControllerTest, InitializeLoadsOnlyOncePerRun) {
    SaveController::Initialize();
    SaveController::Inventory().gold = 40;
    // The store and memory now disagree, 7 against 40, so a second load would show as 7.
    PlayerPrefs::SetString("INVENTORY_DATA", R"({"gold":7})");

    SaveController::Initialize();

    EXPECT_EQ(SaveController::Inventory().gold, 40);
}

TEST_F(SaveControllerTest, EveryRecordReadsBackWhatWasSaved) {
    // These texts are already in the writer's form, with sorted names and no zero members, so they
    // can be compared character by character after the load. One sorted differently could hold the
    // same data and still fail.
    PlayerPrefs::SetString(
        "GENERAL_DATA", R"({"analyticsLevel":4,"appRated":true,"appRateShownAtLevel":3,"scenarioIndex":9})");
    PlayerPrefs::SetString("SETTINGS_DATA", R"({"hapticsOn":true,"soundsOn":true})");
    PlayerPrefs::SetString(
        "PLAYER_DATA",
        R"({"completedObjectives":["a","b"],"currentObjectiveIntValue":2,"level":5,"unlockedUnits":["u"],"xp":5000000000})");
    PlayerPrefs::SetString("TUTORIAL_DATA", R"({"animalsIntroduced":true,"objectivePressed":true})");
    PlayerPrefs::SetString(
        "INVENTORY_DATA",
        R"({"bone":1,"chickenRoast":8,"fireSkull":7,"gold":-2,"mushroom":6,"pumpkin":5,"stone":4,"wood":3})");
    PlayerPrefs::SetString(
        "BASE_SAVE_KEY",
        R"({"buildingMap":{"-1":{"index":-1,"upgradeReq":[]},"3":{"index":3,"lvl":2,"upgradeReq":[{"type":2},{"amount":5,"type":3}]}},"storageMap":{"0":{},"4":{"index":4,"storage":7}}})");
    // Copied before Initialize runs, because it may write to the same keys.
    std::vector<std::pair<std::string, std::string>> stored;
    for (const char* key :
         {"GENERAL_DATA", "SETTINGS_DATA", "PLAYER_DATA", "TUTORIAL_DATA", "INVENTORY_DATA", "BASE_SAVE_KEY"})
        stored.emplace_back(key, PlayerPrefs::GetString(key));

    SaveController::Initialize();

    EXPECT_EQ(SaveController::General().scenarioIndex, 9);
    EXPECT_FALSE(SaveController::Settings().musicOn);
    EXPECT_EQ(SaveController::Player().xp, 5000000000);
    EXPECT_EQ(SaveController::Inventory().GetResourceCount(Resource::Type::Roast), 8);
    // Checked first, since upgradeReq[0] below must exist. That entry stores a type and no amount,
    // so its amount reads as 0.
    ASSERT_EQ(SaveController::Base().buildingMap.at(3).upgradeReq.size(), 2u);
    EXPECT_EQ(SaveController::Base().buildingMap.at(3).upgradeReq[0].type, Resource::Type::Gold);
    EXPECT_EQ(SaveController::Base().buildingMap.at(3).upgradeReq[0].amount, 0);
    for (const auto& [key, text] : stored) EXPECT_EQ(PlayerPrefs::GetString(key), text) << key;
}

TEST_F(SaveControllerTest, MissingMembersReadAsZeroNotAsTheNewRecordDefaults) {
    // The key is present, which makes this a stored record with members missing and not a first
    // run. A new record would have scenarioIndex, analyticsLevel and level at 1 and musicOn true.
    PlayerPrefs::SetString("GENERAL_DATA", "{}");
    PlayerPrefs::SetString("SETTINGS_DATA", "{}");
    PlayerPrefs::SetString("PLAYER_DATA", "{}");

    SaveController::Load();

    EXPECT_EQ(SaveController::General().scenarioIndex, 0);
    EXPECT_EQ(SaveController::General().analyticsLevel, 0);
    EXPECT_EQ(SaveController::General().GetScenarioIndex(), 0);
    EXPECT_FALSE(SaveController::Settings().musicOn);
    EXPECT_EQ(SaveController::Player().level, 0);
    // Keys the store lacks still give new records.
    EXPECT_EQ(SaveController::Inventory().GetResourceCount(Resource::Type::Gold), 0);
    EXPECT_FALSE(log->Contains("could not be read"));
}

TEST_F(SaveControllerTest, ACorruptRecordIsKeptAsideAndTheOthersStillLoad) {
    // The closing brace is missing, so level 7 must not be taken over even though it can be read
    // before the text ends.
    const std::string truncated = R"({"level":7,"xp":12)";
    // The wood member is valid by itself, but one wrong member rejects the whole record, so wood
    // reads 0 below.
    const std::string wrongType = R"({"gold":"lots","wood":3})";
    PlayerPrefs::SetString("PLAYER_DATA", truncated);
    PlayerPrefs::SetString("INVENTORY_DATA", wrongType);
    PlayerPrefs::SetString("GENERAL_DATA", R"({"scenarioIndex":5})");

    SaveController::Initialize();

    EXPECT_EQ(SaveController::Player().level, 1);
    EXPECT_EQ(SaveController::Inventory().wood, 0);
    EXPECT_EQ(SaveController::General().scenarioIndex, 5);
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_DATA_CORRUPT"), truncated);
    EXPECT_EQ(PlayerPrefs::GetString("INVENTORY_DATA_CORRUPT"), wrongType);
    EXPECT_FALSE(PlayerPrefs::HasKey("GENERAL_DATA_CORRUPT"));
    // One error for each damaged record, and none for the three whose keys are absent.
    EXPECT_EQ(log->Count(Engine::LogType::Error), 2u);
    EXPECT_TRUE(log->Contains("PLAYER_DATA"));
    EXPECT_TRUE(log->Contains("INVENTORY_DATA"));
    // The new record has replaced the damaged text under the normal key, so the copy is the one
    // place where the old text survives.
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_DATA"),
              R"({"completedObjectives":[],"level":1,"unlockedUnits":[]})");
    // The copies bypass the key list, so STORED_KEYS names just the normal records.
    EXPECT_EQ(PlayerPrefs::GetString("STORED_KEYS").find("CORRUPT"), std::string::npos);

    SaveController::Player().level = 2;
    // A later save of the new record must leave the copy alone, or the player's old data would be
    // lost.
    SaveController::Save(true);

    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_DATA_CORRUPT"), truncated);
}

TEST_F(SaveControllerTest, RecordTextsOfTheWrongShapeAreCorrupt) {
    // Besides texts that are not JSON objects, these hold members of the wrong type: 3000000000 is
    // above 2147483647, the largest 32-bit int, 1.5 is not whole, and a list of ids must hold
    // strings.
    const char* texts[] = {"",
                           "[]",
                           "null",
                           "not json",
                           R"({"level":true})",
                           R"({"level":3000000000})",
                           R"({"level":1.5})",
                           R"({"completedObjectives":"a"})",
                           R"({"completedObjectives":[1]})"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        PlayerPrefs::SetString("PLAYER_DATA", text);
        // Without this, a copy left by the previous text could hide that the current one was not
        // kept.
        PlayerPrefs::DeleteKey("PLAYER_DATA_CORRUPT");

        PlayerSave player = SaveController::Load<PlayerSave>("PLAYER_DATA");

        EXPECT_EQ(player.level, 1);
        EXPECT_EQ(PlayerPrefs::GetString("PLAYER_DATA_CORRUPT", "<none>"), text);
    }
}

TEST_F(SaveControllerTest, BaseMapKeysMustBeIntegers) {
    // "3a" is a number only in part, 99999999999 does not fit into 32 bits, and the value 5 is not
    // an entry object. One bad key or entry makes the whole record corrupt.
    for (const char* text :
         {R"({"buildingMap":{"x":{}}})", R"({"storageMap":{"3a":{}}})", R"({"buildingMap":{"1":5}})",
          R"({"storageMap":{"99999999999":{}}})",
          // Keys that would fold into another entry's key.
          R"({"buildingMap":{"-0":{"lvl":2},"0":{"lvl":3}}})",
          R"({"buildingMap":{"01":{"lvl":2},"1":{"lvl":3}}})", R"({"buildingMap":{"+1":{}}})",
          R"({"storageMap":{" 1":{}}})", R"({"buildingMap":{"1":{"lvl":2},"1":{"lvl":3}}})"}) {
        SCOPED_TRACE(text);
        PlayerPrefs::SetString("BASE_SAVE_KEY", text);
        EXPECT_TRUE(SaveController::Load<BaseSave>("BASE_SAVE_KEY").buildingMap.empty());
        // The copy is not deleted between passes, so it must be overwritten by the latest damaged
        // text.
        EXPECT_EQ(PlayerPrefs::GetString("BASE_SAVE_KEY_CORRUPT"), text);
    }
}

TEST_F(SaveControllerTest, CanonicalBaseMapKeysKeepEveryEntryThroughASave) {
    // The keys are plain decimal numbers in numeric order. Entry 0 has no index member because
    // zeros are left out, and it must come back in the same form.
    const std::string text =
        R"({"buildingMap":{"-3":{"index":-3,"lvl":1,"upgradeReq":[]},"0":{"lvl":2,"upgradeReq":[]},)"
        R"("12":{"index":12,"lvl":3,"upgradeReq":[{"amount":5,"type":3}]}},"storageMap":{}})";
    PlayerPrefs::SetString("BASE_SAVE_KEY", text);

    SaveController::Initialize();

    EXPECT_EQ(SaveController::Base().buildingMap.size(), 3u);
    EXPECT_EQ(SaveController::Base().buildingMap.at(0).lvl, 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("BASE_SAVE_KEY_CORRUPT"));
    EXPECT_EQ(PlayerPrefs::GetString("BASE_SAVE_KEY"), text);
}

TEST_F(SaveControllerTest, ARepeatedMemberNameMakesTheRecordCorrupt) {
    // Neither 3 nor 4 is picked: the level of 1 below is that of a new record.
    const std::string text = R"({"level":3,"level":4})";
    PlayerPrefs::SetString("PLAYER_DATA", text);

    SaveController::Initialize();

    EXPECT_EQ(SaveController::Player().level, 1);
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_DATA_CORRUPT"), text);
    EXPECT_TRUE(log->Contains("member \"level\" appears twice"));
}

TEST_F(SaveControllerTest, ARecordNestedTooDeepIsKeptAsideAndTheGameStarts) {
    // 100,000 levels used to end every start of the game.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    PlayerPrefs::SetString("PLAYER_DATA", deep);
    PlayerPrefs::SetString("GENERAL_DATA", R"({"scenarioIndex":4})");

    SaveController::Initialize();

    EXPECT_EQ(SaveController::Player().level, 1);
    EXPECT_EQ(SaveController::General().scenarioIndex, 4);
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_DATA_CORRUPT"), deep);
    // The nesting is reported once for the record and not once per level.
    EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(log->Contains("PLAYER_DATA"));
    EXPECT_TRUE(log->Contains("deeper than 64 levels"));
}

TEST_F(SaveControllerTest, NestingIsRefusedFromTheSixtyFifthLevelOn) {
    // The object is itself the first level, so depth - 1 brackets follow: 63 for depth 64 and 64
    // for depth 65. The depth must be at least 1, or the unsigned subtraction would wrap around.
    auto nestedInList = [](size_t depth) {
        return R"({"completedObjectives":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    for (size_t depth : {64u, 65u}) {
        SCOPED_TRACE(depth);
        // Emptied in each pass so that a message from one depth cannot count for the other.
        log->entries.clear();
        PlayerPrefs::SetString("PLAYER_DATA", nestedInList(depth));
        SaveController::Load<PlayerSave>("PLAYER_DATA");
        // Both are corrupt (lists are no objective ids); only the deeper one for its nesting.
        EXPECT_EQ(PlayerPrefs::GetString("PLAYER_DATA_CORRUPT"), nestedInList(depth));
        EXPECT_EQ(log->Contains("deeper than 64 levels"), depth == 65u);
    }
}

} // namespace
