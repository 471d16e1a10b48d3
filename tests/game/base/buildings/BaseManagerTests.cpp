/*
 * Checks how one manager brings up, locks, saves and looks up the buildings of a base. A test
 * builds a BaseWorld, fills the shared save state, adds buildings in scene order and calls Init,
 * which applies saved levels and decides which areas show. Enter and StepStays then play a visitor
 * standing in an area for a number of steps, and the results are read from the inventory and the
 * building. Saved values and the player level must be written before Init, which depends on them.
 */
#include "game/base/buildings/BaseManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/SphereCollider.h"
#include "game/base/areas/BaseArea.h"
#include "tests/support/game/BuildingTestScene.h"

namespace BuildingTests {
namespace {

// A single level costing 10 wood, so the player level is the only condition that can lock or hide
// the area.
std::shared_ptr<const BuildingUpgradeData> Unlocking(int32_t unlockLevel) {
    return UpgradeData({{{{Resource::Type::Wood, 10}}, {PlayerLevelAtLeast(unlockLevel)}}});
}

TEST(BaseManagerTest, SavedLevelsAreLoadedBeforeAnyBuildingChecksItsConditions) {
    BaseWorld base;
    SaveController::Inventory().wood = 50;
    BuildingSave& farmSave = SaveController::Base().GetBuildingSave(1);
    // The saved remainder of 7 differs from the 10 in the upgrade data, so a charge of 7 proves
    // that the payment resumed: 50 - 7 leaves 43.
    farmSave.upgradeReq = {{Resource::Type::Wood, 7}};
    SaveController::Base().GetBuildingSave(2).lvl = 1;
    // The farm comes first in scene order and needs the later cauldron built.
    Building* farm = base.AddBuilding(
        "Farm", Building::Type::PumpkinFarm, 1,
        UpgradeData({{{{Resource::Type::Wood, 10}}, {BuildingLevelAtLeast(Building::Type::Cauldron, 1)}}}));
    base.AddBuilding("Cauldron", Building::Type::Cauldron, 2,
                     UpgradeData({{{{Resource::Type::Bone, 10}}, {}}}));
    base.manager->Init();

    // Loading levels and checking conditions building by building would fail here, because the
    // farm would still see the cauldron at level 0.
    EXPECT_TRUE(farm->CanBeBuiltOrUpgraded());
    EXPECT_TRUE(farm->GetInteractionArea()->gameObject().activeSelf());
    auto* upgrade = farm->GetBuildingComponent<BuildingUpgrade>();
    ASSERT_TRUE(upgrade->GetRequirements().has_value());
    EXPECT_EQ(upgrade->GetRequirements()->at(0).amount, 7);

    base.Enter(farm);
    base.StepStays(120);
    EXPECT_EQ(farm->GetLevel(), 1);
    EXPECT_EQ(SaveController::Inventory().wood, 43);
}

// Expected outcome for a player at level 2. A plain building one level away is shown locked and
// two away is hidden, while a BaseArea still shows locked at three levels away.
struct LockCase {
    const char* name;
    bool baseArea;
    int32_t unlockLevel;
    bool shown;
    bool locked;
};

TEST(BaseManagerTest, AreasAreLockedOrHiddenByTheUnlockLevel) {
    const std::vector<LockCase> cases = {
        {"NextLevel", false, 3, true, true},
        {"TwoLevelsAway", false, 4, false, false},
        {"BaseAreaThreeLevelsAway", true, 5, true, true},
        {"Reached", false, 2, true, false},
        {"BaseAreaReached", true, 2, true, false},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        BaseWorld base;
        SaveController::Player().level = 2;
        SaveController::Inventory().wood = 50;
        Building* building =
            c.baseArea
                ? base.AddBuilding<BaseArea>("Area", Building::Type::VillageArea, 1, Unlocking(c.unlockLevel))
                : base.AddBuilding("Hut", Building::Type::WitchHut, 1, Unlocking(c.unlockLevel));
        InteractionArea* area = building->GetInteractionArea();
        area->activeFrame = base.w.world.CreateGameObject("Active", &area->transform());
        area->passiveFrame = base.w.world.CreateGameObject("Passive", &area->transform());
        area->ToggleActive(false);
        base.manager->Init();
        EXPECT_EQ(area->gameObject().activeSelf(), c.shown);
        EXPECT_EQ(area->IsLocked(), c.locked);

        // Entering raises the enter event either way, but lights the active frame only when unlocked.
        if (c.shown) {
            int enters = 0;
            area->OnAreaEnter.Add([&enters] { ++enters; });
            area->ActivateEnter(
                *base.w.world.CreateGameObject("Visitor")->AddComponent<Engine::SphereCollider>());
            EXPECT_EQ(enters, 1);
            EXPECT_EQ(area->activeFrame->activeSelf(), !c.locked);
            EXPECT_EQ(area->passiveFrame->activeSelf(), c.locked);
        }

        // The hidden case also stops here, since an area that is not shown reports locked as
        // false.
        if (!c.locked) continue;
        // A locked building only shows its level label: the tick acts but takes nothing.
        EXPECT_TRUE(building->GetBuildingComponent<BuildingUpgrade>()->DoAction());
        base.Enter(building);
        // An unlocked building makes its first take at step 8, so 60 steps are enough to show that
        // nothing is charged.
        base.StepStays(60);
        EXPECT_EQ(SaveController::Inventory().wood, 50);
        EXPECT_EQ(building->GetLevel(), 0);
    }
}

TEST(BaseManagerTest, SaveBaseWritesActiveBuildingsWithAnIndexOnly) {
    BaseWorld base;
    SaveController::Inventory().wood = 50;
    Building* unindexed = base.AddBuilding("Unindexed", Building::Type::WitchHut, 0,
                                           UpgradeData({{{{Resource::Type::Wood, 5}}, {}}}));
    Building* indexed = base.AddBuilding("Indexed", Building::Type::Cauldron, 3,
                                         UpgradeData({{{{Resource::Type::Wood, 5}}, {}}}));
    Building* hidden = base.AddBuilding("Hidden", Building::Type::Volcano, 2, nullptr);
    hidden->gameObject().SetActive(false);
    base.manager->Init();
    // Drops whatever entry index 2 may have by now, so one found after SaveBase could only have
    // been written by it.
    SaveController::Base().buildingMap.erase(2);

    base.Enter(unindexed);
    base.StepStays(80);
    ASSERT_EQ(unindexed->GetLevel(), 1);
    base.driver->Leave();
    base.Enter(indexed);
    base.StepStays(80);
    ASSERT_EQ(indexed->GetLevel(), 1);

    // Puts a stale level into the entry, so the 1 read below must come from SaveBase copying the
    // live level.
    SaveController::Base().buildingMap.at(3).lvl = 0;
    base.manager->SaveBase();
    const auto& map = SaveController::Base().buildingMap;
    EXPECT_EQ(map.at(3).lvl, 1);
    EXPECT_FALSE(map.count(2));
    // The unindexed building reached level 1, so an entry at index 0 or below holding 1 would mean
    // that it leaked into the save.
    for (const auto& [index, entry] : map) {
        if (index <= 0) {
            EXPECT_EQ(entry.lvl, 0);
        }
    }
}

// The first building in scene order owns the index and the later one is named in the report. Third
// is inactive, so the check has to cover inactive buildings too, and it works without Init.
TEST(BaseManagerTest, DuplicateElementIndexesAreReported) {
    BaseWorld base;
    base.AddBuilding("First", Building::Type::WitchHut, 5, nullptr);
    base.AddBuilding("Second", Building::Type::Cauldron, 6, nullptr);
    base.AddBuilding("Third", Building::Type::Volcano, 5, nullptr)->gameObject().SetActive(false);
    base.manager->CheckDuplicates();
    EXPECT_TRUE(base.w.log->Contains("Building Third has element index 5 which already belongs to First."));
    EXPECT_FALSE(base.w.log->Contains("Second has element index"));
}

TEST(BaseManagerTest, KindsTheBaseLacksGiveEmptyListsAndFailTheirConditions) {
    BaseWorld base;
    base.AddBuilding("Hut", Building::Type::WitchHut, 1, nullptr);
    base.manager->Init();
    EXPECT_TRUE(base.manager->GetBuildingsByType(Building::Type::Cauldron).empty());
    EXPECT_EQ(base.manager->GetBuildingsByType(Building::Type::WitchHut).size(), 1u);
    // Level 0 is met by a building that merely exists, as the hut shows next, so false here means
    // that the base has no cauldron.
    EXPECT_FALSE(BuildingLevelAtLeast(Building::Type::Cauldron, 0).IsConditionMet());
    EXPECT_TRUE(BuildingLevelAtLeast(Building::Type::WitchHut, 0).IsConditionMet());
    UnlockCondition objective;
    objective.type = UnlockCondition::Type::Objective;
    EXPECT_TRUE(objective.IsConditionMet());
    objective.objectiveId = "build_farm";
    EXPECT_FALSE(objective.IsConditionMet());
    SaveController::Player().completedObjectives.push_back("build_farm");
    EXPECT_TRUE(objective.IsConditionMet());
}

TEST(BaseManagerTest, ABlockedBuildingNeitherActsNorRefreshesUntilTheLastBlockerLeaves) {
    BaseWorld base;
    SaveController::Inventory().wood = 50;
    Building* building = base.AddBuilding("Hut", Building::Type::WitchHut, 1,
                                          UpgradeData({{{{Resource::Type::Wood, 10}}, {}}}));
    base.manager->Init();
    auto* upgrade = building->GetBuildingComponent<BuildingUpgrade>();
    // Blockers are counted per call, not per component: the same one added twice has to be removed
    // twice.
    building->AddInteractionBlocker(upgrade);
    building->AddInteractionBlocker(upgrade);
    base.Enter(building);
    base.StepStays(30);
    EXPECT_EQ(SaveController::Inventory().wood, 50);

    building->RemoveInteractionBlocker(upgrade);
    base.StepStays(30);
    EXPECT_EQ(SaveController::Inventory().wood, 50);

    building->RemoveInteractionBlocker(upgrade);
    base.StepStays(30);
    EXPECT_LT(SaveController::Inventory().wood, 50);
}

} // namespace
} // namespace BuildingTests
