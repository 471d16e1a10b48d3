/*
 * Checks a teaser building that cannot be used yet but tells the player what is to come. Its
 * answer depends on the player level: below its own level it locks the area and shows the level
 * needed, and from that level on it shows the coming-soon sign. A pointer leads the player to it
 * at the highest level until it has been inspected, which is remembered in the tutorial save.
 * SetUp puts the shared UI objects in place first, since the teaser reports through them; a test
 * then adds the teaser, calls Init and walks in with Enter and StepStays.
 */
#include "game/base/areas/ComingSoonBuilding.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/GameUtils.h"
#include "game/publisher/HalvaneManager.h"
#include "game/ui/UIPointerManager.h"
#include "game/ui/UIWorld.h"
#include "game/ui/world/UIWorldLevelRequirement.h"
#include "tests/support/game/BuildingTestScene.h"

namespace BuildingTests {
namespace {

// A teaser building with its area, the world level badge (level text and coming-soon sign) and the
// screen-edge pointers. The player starts at the highest level.
class ComingSoonTest : public ::testing::Test {
protected:
    void SetUp() override {
        HalvaneSpace::HalvaneManager::ResetForTests();
        // Each entry is the XP needed for one step up, so there is one level more than there are
        // entries: nine entries would mean level 10.
        maxLevel = static_cast<int32_t>(GameUtils::LevelXpRequirements().size()) + 1;
        SaveController::Player().level = maxLevel;

        pointers = base.w.world.CreateGameObject("Pointers")->AddComponent<UIPointerManager>();
        The::UIPointerManager = pointers;
        Engine::GameObject* badge = base.w.world.CreateGameObject("LevelBadge");
        requirement = badge->AddComponent<UIWorldLevelRequirement>();
        levelState = base.w.world.CreateGameObject("LevelState", &badge->transform());
        levelText = levelState->AddComponent<Engine::Text>();
        comingSoonState = base.w.world.CreateGameObject("ComingSoonState", &badge->transform());
        // Both states start hidden, so whichever is active later was switched on by the teaser.
        levelState->SetActive(false);
        comingSoonState->SetActive(false);
        requirement->levelState = levelState;
        requirement->levelText = levelText;
        requirement->comingSoonState = comingSoonState;
        auto* labels = base.w.world.CreateGameObject("UIWorld")->AddComponent<UIWorld>();
        labels->uiLevelRequirement = requirement;
        The::UIWorld = labels;
    }
    void TearDown() override { HalvaneSpace::HalvaneManager::ResetForTests(); }

    ComingSoonBuilding* AddTeaser(int32_t comingSoonLevel) {
        Building* building = base.AddBuilding("Teaser", Building::Type::ComingSoon, 800, nullptr);
        auto* teaser = building->gameObject().AddComponent<ComingSoonBuilding>();
        // The level has to be set before the manager's Init, which decides on the lock and the
        // pointer from it.
        teaser->comingSoonLevel = comingSoonLevel;
        return teaser;
    }

    // Counts the entries of the toggle log with this value, not the pointer's current state. The
    // log only grows within a test, so a number that stays the same means no further switch.
    int PointerSwitches(bool value) const {
        int count = 0;
        for (const auto& toggle : pointers->toggled) count += toggle.value == value ? 1 : 0;
        return count;
    }

    BaseWorld base;
    int32_t maxLevel = 0;
    UIPointerManager* pointers = nullptr;
    UIWorldLevelRequirement* requirement = nullptr;
    Engine::GameObject* levelState = nullptr;
    Engine::Text* levelText = nullptr;
    Engine::GameObject* comingSoonState = nullptr;
};

TEST_F(ComingSoonTest, SteppingInAtTheTeasersLevelShowsTheSignAndTurnsThePointerOffForGood) {
    ComingSoonBuilding* teaser = AddTeaser(maxLevel);
    base.manager->Init();
    ASSERT_EQ(PointerSwitches(true), 1) << "the highest level points the player at the teaser";
    EXPECT_EQ(pointers->toggled.back().target, teaser);
    EXPECT_FALSE(teaser->building->GetInteractionArea()->IsLocked());

    base.Enter(teaser->building);
    // Entering alone is not enough for the checks; the stay step lets the area run the teaser's
    // action.
    base.StepStays(1);
    EXPECT_TRUE(comingSoonState->activeSelf());
    EXPECT_FALSE(levelState->activeSelf());
    // This mark lives in the save and not in the teaser, so a newly created teaser finds it too.
    EXPECT_TRUE(SaveController::Tutorial().comingSoonInspected);
    EXPECT_EQ(PointerSwitches(false), 1);

    // The next scene start finds the mark and leaves the pointer off.
    AddTeaser(maxLevel);
    base.manager->Init();
    // Still the one switch from the first Init, although the player is at the highest level again.
    EXPECT_EQ(PointerSwitches(true), 1);
}

TEST_F(ComingSoonTest, BelowTheTeasersLevelTheBadgeShowsThatLevelAndTheAreaIsLocked) {
    SaveController::Player().level = 2;
    ComingSoonBuilding* teaser = AddTeaser(5);
    base.manager->Init();
    EXPECT_TRUE(teaser->building->GetInteractionArea()->IsLocked());
    EXPECT_TRUE(pointers->toggled.empty()) << "below the highest level nothing points at it";

    base.Enter(teaser->building);
    base.StepStays(1);
    EXPECT_TRUE(levelState->activeSelf());
    EXPECT_FALSE(comingSoonState->activeSelf());
    // The badge shows the level the teaser asks for, 5, and not the player's own level 2.
    EXPECT_EQ(levelText->text(), "5");
    // Seeing the level badge does not count as an inspection, so the pointer can still appear once
    // the highest level is reached.
    EXPECT_FALSE(SaveController::Tutorial().comingSoonInspected);
}

TEST_F(ComingSoonTest, ATeaserWhoseConditionsFailDoesNothingAndLocksNothing) {
    SaveController::Player().level = 2;
    ComingSoonBuilding* teaser = AddTeaser(5);
    // The scene holds no military area, so this condition fails. Level 2 against 5 would lock the
    // area as in the test above, but the failed condition is decided first and the lock stays off.
    teaser->unlockConditions.push_back(BuildingLevelAtLeast(Building::Type::MilitaryArea, 1));
    base.manager->Init();
    EXPECT_FALSE(teaser->building->GetInteractionArea()->IsLocked());
    // The action is called directly, and it has to refuse without touching either badge state.
    EXPECT_FALSE(teaser->DoAction());
    EXPECT_FALSE(requirement->IsActive());
    EXPECT_FALSE(levelState->activeSelf());
    EXPECT_FALSE(comingSoonState->activeSelf());
}

TEST_F(ComingSoonTest, ThePointerShowsTheBuildingDatabasesInfoIconAndNoneWithoutIt) {
    ComingSoonBuilding* teaser = AddTeaser(maxLevel);
    auto* resources = base.w.world.CreateGameObject("Resources")->AddComponent<GameResources>();
    auto central = std::make_shared<GameResourcesData>();
    auto buildings = std::make_shared<BuildingDatabase>();
    buildings->buildingInfoIcon[Building::Type::MilitaryArea] = "Info_Military";
    central->buildings = buildings;
    resources->database = central;
    The::Resources = resources;
    // An entry for another building type must not be used in its place, so the teaser has no icon
    // yet.
    EXPECT_EQ(teaser->GetPointerIcon(), "");
    // The database is changed after the first query and the second one sees it, so the icon is
    // looked up on each call and not kept from an earlier one.
    buildings->buildingInfoIcon[Building::Type::ComingSoon] = "Info_ComingSoon";
    EXPECT_EQ(teaser->GetPointerIcon(), "Info_ComingSoon");
}

TEST_F(ComingSoonTest, LevellingUpShowsTheRitualEffect) {
    ComingSoonBuilding* teaser = AddTeaser(maxLevel);
    Engine::GameObject* ritual = base.w.world.CreateGameObject("Ritual", &teaser->transform());
    ritual->SetActive(false);
    teaser->ritualVfx = ritual;
    base.manager->Init();
    // The level-up is reported directly to the teaser, as its building has no upgrade data to buy
    // from. The effect was hidden before Init, so only this call or Init can have shown it.
    teaser->OnBuildingLevelUp(1);
    EXPECT_TRUE(ritual->activeSelf());
}

} // namespace
} // namespace BuildingTests
