/*
 * Pins down what the game's data tables answer for ordinary, out-of-range and unknown keys. The
 * lookups differ in how they treat a miss: level tables clamp or give zeros, effect search gives a
 * blank effect, visual and loot lookups give null, and the id maps throw. Most cases fill a data
 * object by hand and query it without a world. The perk tests also need a live player, because
 * availability is judged by the perks held by The::Player, a global the fixture sets and clears.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/foundation/data/AbilityData.h"
#include "game/foundation/data/CombatUnitSpawnerData.h"
#include "game/foundation/data/FarmData.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/ObjectiveListData.h"
#include "game/foundation/data/PerkDatabase.h"
#include "game/foundation/data/StatusEffectDatabase.h"
#include "game/foundation/data/UnitDatabase.h"
#include "game/base/character/BasePlayer.h"
#include "game/foundation/core/The.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// Levels count from one. With {2, 4, 6}, level 3 reads the last entry and level 9 falls back to
// that same 6, while level 0 means nothing has been built and gives 0 rather than the first entry.
TEST(DataLookups, LevelTablesClampPastTheEnd) {
    CombatUnitSpawnerData spawner;
    spawner.unitsPerLevel = {2, 4, 6};
    struct Case {
        int32_t level, units;
    } cases[] = {{0, 0}, {1, 2}, {3, 6}, {9, 6}};
    for (const Case& c : cases) EXPECT_EQ(spawner.GetUnitCountForLevel(c.level), c.units) << c.level;

    FarmData farm;
    farm.farmLevelInfos = {{1, 10, 2}, {2, 20, 3}, {3, 30, 4}};
    EXPECT_EQ(farm.GetFarmLevelInfo(5).storageCapacity, 30);
    EXPECT_EQ(farm.GetFarmLevelInfo(1).farmerCount, 1);
    // Level 0 gives a zeroed record, not the first row, so callers need no special case for a farm
    // that has no level yet.
    EXPECT_EQ(farm.GetFarmLevelInfo(0).farmerCount, 0);
    EXPECT_EQ(farm.GetFarmLevelInfo(0).storageCapacity, 0);
}

TEST(DataLookups, StatusEffectSearchCopiesTheFirstMatchOrGivesAZeroEffect) {
    StatusEffectDatabase db;
    Effect first;
    first.uid = "stun";
    first.duration = 1.0f;
    // Both effects share the uid "stun" and differ only in duration, which shows which of the two
    // was returned.
    Effect second = first;
    second.duration = 5.0f;
    db.effects = {first, second};
    EXPECT_FLOAT_EQ(db.Search("stun").duration, 1.0f);
    Effect missing = db.Search("nothing");
    EXPECT_TRUE(missing.uid.empty());
    EXPECT_TRUE(missing.targetStats.empty());
    EXPECT_FLOAT_EQ(missing.value, 0.0f);
    EXPECT_EQ(missing.effectedCategories, static_cast<UnitCategory>(0));
    EXPECT_EQ(db.GetEffectVfx(""), nullptr);
    // The effect exists but has no visual registered, so the answer is null just as for an empty
    // id. Callers have to check the pointer.
    EXPECT_EQ(db.GetEffectVfx("stun"), nullptr);
}

// An unknown id in these maps is an error in the content and throws, so callers must not use these
// lookups to test whether an id exists. The status icon lookup is gentler and gives an empty
// string.
TEST(DataLookups, MissingIdsInTheMapsFail) {
    UnitDatabase units;
    AbilityDatabase abilities;
    PerkDatabase perks;
    EXPECT_THROW(units.GetUnitData("ghost"), std::out_of_range);
    EXPECT_THROW(abilities.GetAbility("ghost"), std::out_of_range);
    EXPECT_THROW(perks.GetPerkData("ghost"), std::out_of_range);
    EXPECT_EQ(units.GetStatusIcon(UnitStatusDisplay::Status::Attack), "");
}

TEST(DataLookups, UnitIdIsTheAssetNameInLowerCase) {
    UnitData data;
    data.assetName = "BigSkeleton";
    EXPECT_EQ(data.ToId(), "bigskeleton");
}

// The status-effect flag on the second wrap does not filter it out; each wrap contributes its
// effect, in authored order.
TEST(DataLookups, AbilityEffectsForApplyingAreTheWrapsEffectsInOrder) {
    AbilityData ability;
    EffectWrap a, b;
    a.effect.uid = "a";
    b.effect.uid = "b";
    b.isStatusEffect = true;
    ability.effects = {a, b};
    const auto& effects = ability.effectsForApplying();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].uid, "a");
    EXPECT_EQ(effects[1].uid, "b");
}

TEST(DataLookups, LootIsTheFirstTemplateOfItsType) {
    // Builds a template holding a single Loot component. The lookup has to read lootType from that
    // component, as the type is not stored anywhere else.
    auto loot = [](const std::string& id, int type) {
        nlohmann::json root = {{"name", id},
                               {"components", {{{"type", "Loot"}, {"fields", {{"lootType", type}}}}}}};
        return std::make_shared<const Engine::Template>(id, id + ".json", root);
    };
    GameResourcesData data;
    // Two templates share type 3, which is Wood, so list order decides and "wood_a" wins over
    // "wood_b".
    data.loot = {loot("stone", 4), loot("wood_a", 3), loot("wood_b", 3)};
    ASSERT_NE(data.GetLoot(Resource::Type::Wood), nullptr);
    EXPECT_EQ(data.GetLoot(Resource::Type::Wood)->id(), "wood_a");
    EXPECT_EQ(data.GetLoot(Resource::Type::Gold), nullptr);
    EXPECT_EQ(data.GetResourceVisual(Resource::Type::Gold), nullptr);
    EXPECT_EQ(data.GetToolData(ToolType::Axe), nullptr);
}

// The scene's player holds "iron_skin"; availability asks that player.
class PerkAvailabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        The::ResetForTests();
        player = w.world.CreateGameObject("Player")->AddComponent<BasePlayer>();
        player->AddPerk("iron_skin");
        The::Player = player;
    }
    // Clears the global player while the world that owns it still exists, so no dangling pointer
    // is left for later tests.
    void TearDown() override { The::ResetForTests(); }
    static PerkData WithRequirement(PerkRequirement::Type type, const std::string& perkId,
                                    int32_t level = 0) {
        PerkData perk;
        perk.perkRequirements.push_back({type, level, perkId, ""});
        return perk;
    }
    TestSupport::HeadlessWorld w;
    BasePlayer* player = nullptr;
};

TEST_F(PerkAvailabilityTest, RequirementsGateThePerk) {
    using T = PerkRequirement::Type;
    // A player level requirement does not hold a perk back here: even 99 passes for a freshly
    // created player.
    EXPECT_TRUE(PerkDatabase::IsPerkAvailable(WithRequirement(T::PlayerLevel, "", 99)));
    EXPECT_TRUE(PerkDatabase::IsPerkAvailable(WithRequirement(T::Perk, "iron_skin")));
    EXPECT_FALSE(PerkDatabase::IsPerkAvailable(WithRequirement(T::Perk, "sharp_pikes")));
    EXPECT_FALSE(PerkDatabase::IsPerkAvailable(WithRequirement(T::SkipIfPerk, "iron_skin")));
    EXPECT_TRUE(PerkDatabase::IsPerkAvailable(WithRequirement(T::SkipIfPerk, "sharp_pikes")));
}

// The lookup by id adds a check of its own: a perk the player already holds is refused, even
// though neither entry has requirements. The player is asked on each call, so adding a perk
// changes the very next answer.
TEST_F(PerkAvailabilityTest, AHeldPerkIsNotOfferedAgain) {
    PerkDatabase db;
    db.map["iron_skin"] = std::make_shared<const PerkData>();
    db.map["sharp_pikes"] = std::make_shared<const PerkData>();
    EXPECT_FALSE(db.IsPerkAvailable("iron_skin"));
    EXPECT_TRUE(db.IsPerkAvailable("sharp_pikes"));
    player->AddPerk("sharp_pikes");
    EXPECT_FALSE(db.IsPerkAvailable("sharp_pikes"));
}

// With no player, a required perk counts as missing and a forbidden perk as absent. The first
// requirement therefore fails and the second passes, without a null access.
TEST_F(PerkAvailabilityTest, WithoutAPlayerNobodyHoldsAPerk) {
    using T = PerkRequirement::Type;
    The::Player = nullptr;
    EXPECT_FALSE(PerkDatabase::IsPerkAvailable(WithRequirement(T::Perk, "iron_skin")));
    EXPECT_TRUE(PerkDatabase::IsPerkAvailable(WithRequirement(T::SkipIfPerk, "iron_skin")));
}

TEST(ObjectiveList, ValidationReportsEachDuplicateOnce) {
    auto objective = [](const std::string& name, const std::string& id) {
        auto o = std::make_shared<LevelObjectiveData>();
        o->assetName = name;
        o->objectiveId = id;
        return std::shared_ptr<const ObjectiveData>(o);
    };
    auto build = objective("BuildCrypt", "build_crypt");
    ObjectiveListData list;
    // The same object is listed three times but named once. Its id repeats too, so it appears in
    // both sections, whereas "reach_2" is shared by two different objects and appears among the
    // ids only.
    list.objectives = {build, objective("Reach2", "reach_2"), build, build,
                       objective("Reach2Again", "reach_2")};
    EXPECT_EQ(list.ValidationCheck(), "Found Duplicate Objectives: \nBuildCrypt\n\n\nFound Duplicate "
                                      "Objective IDs: \nbuild_crypt\nreach_2\n");
    ObjectiveListData clean;
    clean.objectives = {objective("A", "a")};
    // The two line breaks that separate the sections are written even when both are empty, so a
    // clean list does not give an empty string.
    EXPECT_EQ(clean.ValidationCheck(), "\n\n");
}

} // namespace
