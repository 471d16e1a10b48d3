/*
 * Checks the JSON form of the save records and the layer that puts them into PlayerPrefs. Records
 * are written with their member names sorted and zero or false members left out, and are read back
 * with some tolerance for foreign or missing members. Keys written through PersistentData are also
 * gathered in a list under STORED_KEYS. Expected texts are compared character by character, so a
 * change in member order or in what is left out would fail here.
 */
#include "game/foundation/save/PersistentData.h"

#include "engine/platform/PlayerPrefs.h"
#include "game/foundation/save/BaseSave.h"
#include "game/foundation/save/GeneralSave.h"
#include "game/foundation/save/InventorySave.h"
#include "game/foundation/save/PlayerSave.h"
#include "game/foundation/save/SettingsSave.h"
#include "game/foundation/save/TutorialSave.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::PlayerPrefs;

class PersistentDataTest : public ::testing::Test {
protected:
    // PersistentData remembers the listed keys outside the store, so clearing PlayerPrefs alone
    // would leave stale keys for the next case.
    void SetUp() override {
        PlayerPrefs::ResetForTests();
        PersistentData::ResetForTests();
    }
};

TEST_F(PersistentDataTest, FullySetRecordsWriteTheirMembersInCultureOrder) {
    // The values go in by position: 3 is appRateShownAtLevel, 9 is scenarioIndex and 4 is
    // analyticsLevel, though the text puts analyticsLevel first.
    GeneralSave general{true, 3, 9, 4};
    SettingsSave settings{true, true, true};
    PlayerSave player;
    player.level = 5;
    // Too big for 32 bits, so this shows that xp keeps its full 64-bit value.
    player.xp = 5000000000;
    player.unlockedUnits = {"u1"};
    // Sorting applies to member names and not to list contents, so "b" stays ahead of "a".
    player.completedObjectives = {"b", "a"};
    player.currentObjectiveIntValue = 2;
    TutorialSave tutorial{true, true, true};
    InventorySave inventory;
    inventory.gold = 1;
    inventory.bone = 2;
    inventory.wood = 3;
    inventory.stone = 4;
    inventory.pumpkin = 5;
    inventory.mushroom = 6;
    inventory.fireSkull = 7;
    inventory.chickenRoast = -8;

    EXPECT_EQ(PersistentData::Serialize(general),
              R"({"analyticsLevel":4,"appRated":true,"appRateShownAtLevel":3,"scenarioIndex":9})");
    EXPECT_EQ(PersistentData::Serialize(settings), R"({"hapticsOn":true,"musicOn":true,"soundsOn":true})");
    EXPECT_EQ(
        PersistentData::Serialize(player),
        R"({"completedObjectives":["b","a"],"currentObjectiveIntValue":2,"level":5,"unlockedUnits":["u1"],"xp":5000000000})");
    EXPECT_EQ(PersistentData::Serialize(tutorial),
              R"({"animalsIntroduced":true,"comingSoonInspected":true,"objectivePressed":true})");
    EXPECT_EQ(
        PersistentData::Serialize(inventory),
        R"({"bone":2,"chickenRoast":-8,"fireSkull":7,"gold":1,"mushroom":6,"pumpkin":5,"stone":4,"wood":3})");
}

TEST_F(PersistentDataTest, BaseRecordWritesDecimalKeysAndLeavesOutZeroMembers) {
    BaseSave base;
    // The call returns a reference into the record, so what is set through it below is what gets
    // written.
    auto& building = base.GetBuildingSave(12);
    building.lvl = 2;
    // Zeros are dropped inside list entries too: Wood with 0 writes just its type 3, and Unset
    // with 0 writes {}. The empty entry still keeps its place in the list.
    building.upgradeReq = {{Resource::Type::Wood, 0}, {Resource::Type::Gold, 30}, {Resource::Type::Unset, 0}};
    // Made after 12 but written before it. The order is numeric; sorted as text, "12" would come
    // first.
    base.GetBuildingSave(7);
    // Its index and storage are both 0, so the entry is written as {}, and the map key alone
    // carries the index.
    base.GetStorageSave(0);
    base.GetStorageSave(-4).storage = 9;

    const std::string text = PersistentData::Serialize(base);

    EXPECT_EQ(
        text,
        R"({"buildingMap":{"7":{"index":7,"upgradeReq":[]},"12":{"index":12,"lvl":2,"upgradeReq":[{"type":3},{"amount":30,"type":2},{}]}},"storageMap":{"-4":{"index":-4,"storage":9},"0":{}}})");
    auto back = PersistentData::Deserialize<BaseSave>(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(PersistentData::Serialize(*back), text);
    EXPECT_EQ(back->storageMap.at(-4).storage, 9);
}

TEST_F(PersistentDataTest, ReadingIgnoresUnknownMembersAndToleratesLetterCase) {
    // The capital S still finds scenarioIndex, and the unknown member is skipped together with the
    // list and object nested in it.
    auto general =
        PersistentData::Deserialize<GeneralSave>(R"({"ScenarioIndex":6,"futureMember":[1,{"x":2}]})");

    ASSERT_TRUE(general) << general.error();
    EXPECT_EQ(general->scenarioIndex, 6);
    EXPECT_EQ(general->analyticsLevel, 0);
}

TEST_F(PersistentDataTest, NullMembersReadAsZero) {
    auto player =
        PersistentData::Deserialize<PlayerSave>(R"({"level":null,"completedObjectives":null,"xp":3})");

    ASSERT_TRUE(player) << player.error();
    EXPECT_EQ(player->level, 0);
    EXPECT_TRUE(player->completedObjectives.empty());
    EXPECT_EQ(player->xp, 3);
}

TEST_F(PersistentDataTest, LoadJsonDataGivesANewRecordOnlyWhenTheKeyIsAbsent) {
    // With the key absent, this call gives a new record, whose scenarioIndex is 1, while the one
    // below gives a zeroed record.
    auto absent = PersistentData::LoadJsonData<GeneralSave>("GENERAL_DATA");
    auto zeroed = PersistentData::LoadJsonDataWithoutDefault<GeneralSave>("GENERAL_DATA");

    ASSERT_TRUE(absent && zeroed);
    EXPECT_EQ(absent->scenarioIndex, 1);
    EXPECT_EQ(zeroed->scenarioIndex, 0);
}

TEST_F(PersistentDataTest, StoredKeysListsEachKeyOnceAfterTheFirst) {
    PersistentData::SetInt("QUALITY_SETTINGS", 1);
    // The list is stored under a key of its own, so STORED_KEYS is listed too, right after the key
    // that first caused it to be written.
    EXPECT_EQ(PlayerPrefs::GetString("STORED_KEYS"), R"(["QUALITY_SETTINGS","STORED_KEYS"])");
    EXPECT_EQ(PlayerPrefs::GetInt("QUALITY_SETTINGS"), 1);

    // A repeated key does not rewrite the list.
    PlayerPrefs::SetString("STORED_KEYS", "untouched");
    PersistentData::SetInt("QUALITY_SETTINGS", 0);
    EXPECT_EQ(PlayerPrefs::GetString("STORED_KEYS"), "untouched");

    PersistentData::SaveJsonData(SettingsSave{}, "SETTINGS_DATA");
    // A new key does rewrite the list, built from the remembered keys and not from the stored
    // "untouched".
    EXPECT_EQ(PlayerPrefs::GetString("STORED_KEYS"), R"(["QUALITY_SETTINGS","STORED_KEYS","SETTINGS_DATA"])");
}

TEST_F(PersistentDataTest, AllZeroRecordsWriteAnEmptyObject) {
    // The zeros are spelled out because a new GeneralSave does not start at zero; a new
    // InventorySave does.
    EXPECT_EQ(PersistentData::Serialize(GeneralSave{false, 0, 0, 0}), "{}");
    EXPECT_EQ(PersistentData::Serialize(InventorySave{}), "{}");
}

} // namespace
