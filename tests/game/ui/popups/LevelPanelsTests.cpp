/*
 * Tests the panels that open when the player levels up, wins a battle or loses one. The fixture
 * publishes a small building database and a base manager, while the tests add buildings with level
 * conditions and widgets wired by hand. Opening goes through each panel's static call, after which
 * the tests read the labels and the shared flag that lets game time progress. Closing a level-up
 * panel runs its caller's action and restarts the clock, whereas hiding a victory or defeat panel
 * starts a scene load.
 */
#include "tests/game/ui/popups/PopupFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/areas/BaseArea.h"
#include "game/base/buildings/BaseManager.h"
#include "game/base/buildings/BuildingUpgrade.h"
#include "game/base/buildings/InteractionArea.h"
#include "game/base/farms/Farm.h"
#include "game/base/recruiting/CombatUnitSpawner.h"
#include "game/foundation/data/BuildingDatabase.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/save/SaveController.h"
#include "game/publisher/HalvaneManager.h"
#include "game/ui/UILevelCompletePanel.h"
#include "game/ui/UILevelFailedPanel.h"
#include "game/ui/UILevelUnlock.h"
#include "game/ui/UILevelUpPanel.h"
#include "tests/support/game/BuildingTestScene.h"

namespace PopupTests {
namespace {

// Unlike the HUD fixture's templates, this is the root object itself with no "objects" wrapper, as
// it goes straight to the template library. The authored sprite and text are markers: seeing one
// after a panel opens means that the panel left that widget alone.
constexpr const char* kCell = R"({ "id": "cell", "name": "UnlockCell",
    "components": [ { "type": "RectTransform" },
                    { "type": "UILevelUnlock", "fields": {
                        "upgradeArrow": { "ref": "cell/arrow" }, "farmIcon": { "ref": "cell/farm" },
                        "icon": { "ref": "cell/icon", "component": "Image" },
                        "text": { "ref": "cell/text", "component": "Text" } } } ],
    "children": [
      { "id": "arrow", "name": "UpgradeArrow", "components": [ { "type": "RectTransform" } ] },
      { "id": "farm", "name": "FarmIcon", "components": [ { "type": "RectTransform" } ] },
      { "id": "icon", "name": "Icon", "components": [ { "type": "RectTransform" },
                                                      { "type": "Image", "fields": { "sprite": "Authored_Icon" } } ] },
      { "id": "text", "name": "Text", "components": [ { "type": "RectTransform" },
                                                      { "type": "Text", "fields": { "text": "Authored" } } ] } ] })";

class LevelPanelsTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        database = std::make_shared<GameResourcesData>();
        auto buildings = std::make_shared<BuildingDatabase>();
        // Only the skeleton barracks has an icon and a name here. Other building types have no
        // entry, so cells for them show what the panel does without one.
        buildings->buildingInfoIcon[Building::Type::SkeletonBarracks] = "Icon_SkeletonBarracks";
        buildings->buildingInfoId[Building::Type::SkeletonBarracks] = "SKELETON BARRACKS";
        database->buildings = buildings;
        resources = w.world.CreateGameObject("GameResources")->AddComponent<GameResources>();
        resources->database = database;
        The::Resources = resources;
        The::BaseManager = base = w.world.CreateGameObject("Base")->AddComponent<BaseManager>();
    }
    void TearDown() override {
        // Cleared before the base class takes the scene down, so the global no longer points at a
        // component that is about to go.
        The::Resources = nullptr;
        PopupTest::TearDown();
    }

    // Wires by hand the references that a scene file would supply. The cells are made from the
    // template under unlockLayout, which is where Cells looks for them.
    UILevelUpPanel* MakeLevelUp() {
        auto* panel = AddPanel<UILevelUpPanel>("LevelUpPanel");
        panel->levelText = NewWidget("Level", &panel->transform())->AddComponent<Engine::Text>();
        panel->unlockLayout = &NewWidget("Layout", &panel->transform())->transform();
        panel->maxLevelState = NewWidget("Max", &panel->transform());
        panel->defaultState = NewWidget("Default", &panel->transform());
        panel->unlockCellPrefab = w.world.templates().Add("ui/unlock_cell", nlohmann::json::parse(kCell));
        return panel;
    }
    // A building under the base whose first level unlocks at `unlockLevel`, and whose second, when
    // given, becomes available at `upgradeLevel`.
    template <class B = Building>
    B* AddBuilding(const std::string& name, Building::Type type, int32_t unlockLevel, int32_t upgradeLevel = 0) {
        Engine::GameObject* object = w.world.CreateGameObject(name, &base->transform());
        auto* building = object->AddComponent<B>();
        building->type = type;
        std::vector<BuildingLevelRequirement> levels(1);
        levels[0].upgradeUnlockConditions = {BuildingTests::PlayerLevelAtLeast(unlockLevel)};
        // Zero means that the building has a single level and can never be listed as upgraded.
        if (upgradeLevel > 0) {
            levels.emplace_back();
            levels[1].upgradeUnlockConditions = {BuildingTests::PlayerLevelAtLeast(upgradeLevel)};
        }
        object->AddComponent<BuildingUpgrade>()->data = BuildingTests::UpgradeData(levels);
        building->interactionArea =
            w.world.CreateGameObject(name + "Area", &object->transform())->AddComponent<InteractionArea>();
        return building;
    }
    // Destroyed children are skipped because a destroyed cell can still be in the list until a
    // later frame. A test that shows the panel twice without stepping would otherwise risk
    // counting the old cells too.
    std::vector<UILevelUnlock*> Cells(UILevelUpPanel* panel) const {
        std::vector<UILevelUnlock*> cells;
        for (Engine::Transform* child : panel->unlockLayout->children())
            if (child->gameObject().IsAlive())
                if (auto* cell = child->gameObject().GetComponent<UILevelUnlock>()) cells.push_back(cell);
        return cells;
    }

    std::shared_ptr<GameResourcesData> database;
    GameResources* resources = nullptr;
    BaseManager* base = nullptr;
};

TEST_F(LevelPanelsTest, LevelUpListsUnlockedBuildingsFirstThenUpgradedOnesAndSkipsBaseAreas) {
    // Added first, yet expected second: at level 2 this building gains its second level, and
    // upgrades are listed after new unlocks whatever the order under the base.
    auto* field = AddBuilding("Field", Building::Type::PumpkinField, 1, 2);
    field->gameObject().AddComponent<Farm>();
    auto* barracks = AddBuilding("Barracks", Building::Type::SkeletonBarracks, 2);
    barracks->gameObject().AddComponent<CombatUnitSpawner>();
    // Its unlock level of 2 matches the player's, so only its being a BaseArea keeps it off the
    // list. The building after it is left out for its level, 3.
    AddBuilding<BaseArea>("Village", Building::Type::VillageArea, 2);
    AddBuilding("Later", Building::Type::Volcano, 3);
    SaveController::Player().level = 2;
    // Called once the buildings and the player's level are both in place, so the base starts from
    // the finished set-up.
    base->Init();
    auto* panel = MakeLevelUp();
    UILevelUpPanel::OpenPanel(nullptr);

    EXPECT_EQ(panel->levelText->text(), "2");
    EXPECT_FALSE(GameTime::canProgressTime);
    EXPECT_TRUE(panel->defaultState->activeSelf());
    EXPECT_FALSE(panel->maxLevelState->activeSelf());
    const auto cells = Cells(panel);
    // Asserted, not just expected, since the checks below index both cells.
    ASSERT_EQ(cells.size(), 2u);
    // The barracks: unlocked, a unit cell with its icon and name.
    EXPECT_FALSE(cells[0]->upgradeArrow->activeSelf());
    EXPECT_FALSE(cells[0]->farmIcon->activeSelf());
    EXPECT_EQ(cells[0]->icon->sprite, "Icon_SkeletonBarracks");
    // The two kinds of cell size their icon differently: 197 square for the unit building, 160
    // square for the farm below.
    EXPECT_EQ(cells[0]->icon->GetComponent<Engine::RectTransform>()->sizeDelta(), (Engine::Vector2{197, 197}));
    EXPECT_EQ(cells[0]->text->text(), "SKELETON BARRACKS");
    // The field: upgraded, a farm, no database entry so the authored icon stays.
    EXPECT_TRUE(cells[1]->upgradeArrow->activeSelf());
    EXPECT_TRUE(cells[1]->farmIcon->activeSelf());
    EXPECT_EQ(cells[1]->icon->sprite, "Authored_Icon");
    EXPECT_EQ(cells[1]->icon->GetComponent<Engine::RectTransform>()->sizeDelta(), (Engine::Vector2{160, 160}));
    // An upgraded building shows this fixed word where an unlocked one shows its name from the
    // database.
    EXPECT_EQ(cells[1]->text->text(), "UPGRADE");

    // A second showing rebuilds the list instead of adding to it.
    panel->Show(false);
    EXPECT_EQ(Cells(panel).size(), 2u);
}

TEST_F(LevelPanelsTest, AtTheMaximumLevelTheLevelUpPanelShowsOnlyItsMaxState) {
    AddBuilding("Barracks", Building::Type::SkeletonBarracks, 2);
    SaveController::Player().level = 99;
    base->Init();
    // Guards the premise: if the level cap were raised above 99, the test would stop here and not
    // fail on the panel's states.
    ASSERT_TRUE(GameUtils::IsMaxLevel());
    auto* panel = MakeLevelUp();
    UILevelUpPanel::OpenPanel(nullptr);
    EXPECT_TRUE(panel->maxLevelState->activeSelf());
    EXPECT_FALSE(panel->defaultState->activeSelf());
    EXPECT_TRUE(Cells(panel).empty());
}

TEST_F(LevelPanelsTest, ContinueHidesAtOnceRunsTheCloseActionOnceAndRestartsTheLevelClock) {
    auto* panel = MakeLevelUp();
    int closes = 0;
    UILevelUpPanel::OpenPanel([&] { ++closes; });
    w.Step(2);
    ASSERT_FALSE(GameTime::canProgressTime);
    // No frame is stepped between this call and the checks, so the hiding, the close action and
    // the clock must all be done by the time it returns.
    panel->OnContinue();
    EXPECT_FALSE(panel->gameObject().activeSelf()) << "no hide animation";
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(GameTime::canProgressTime);
    EXPECT_EQ(manager->GetActivePanel(), Base());
    // Hiding or continuing a second time must not run the close action again, so the panel has to
    // let go of it once it has run.
    panel->Hide(false);
    panel->OnContinue();
    EXPECT_EQ(closes, 1);
}

TEST_F(LevelPanelsTest, WithoutALevelUpPanelTheCloseActionRunsAtOnceWithAWarning) {
    int closes = 0;
    UILevelUpPanel::OpenPanel([&] { ++closes; });
    // The caller's flow continues even though nothing can be shown; a caller that waits for the
    // action would otherwise be stuck.
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(Logged(Engine::LogLevel::Warning, "no level-up panel"));
}

TEST_F(LevelPanelsTest, VictoryShowsTheBattlesRewardsStopsTheClockAndItsHideGoesHome) {
    SaveController::General().scenarioIndex = 3;
    auto* panel = AddPanel<UILevelCompletePanel>("Victory");
    panel->xpValueText = NewWidget("Xp", &panel->transform())->AddComponent<Engine::Text>();
    panel->goldValueText = NewWidget("Gold", &panel->transform())->AddComponent<Engine::Text>();
    // Set to true first, so that finding it false after opening proves that the panel stopped the
    // clock.
    GameTime::canProgressTime = true;
    UILevelCompletePanel::OpenPanel();
    EXPECT_EQ(manager->GetActivePanel(), panel);
    // The expected XP comes from the same helper as the game's rule, for battle 3, so rebalancing
    // XP does not break this test. The gold is a literal 25 and would have to be changed by hand.
    EXPECT_EQ(panel->xpValueText->text(), std::to_string(GameUtils::GetXpGainForCombatLevel(3)));
    EXPECT_EQ(panel->goldValueText->text(), "25");
    EXPECT_FALSE(GameTime::canProgressTime);
    // The flag for the progress map's next animation is raised by hiding the panel, not by opening
    // it.
    EXPECT_FALSE(UIProgressMap::animateNext);
    panel->Hide(false);
    EXPECT_TRUE(UIProgressMap::animateNext);
    EXPECT_TRUE(w.world.scenes().IsLoading());
}

// The defeat reason: an empty one keeps the authored text.
class DefeatReasonTest : public LevelPanelsTest,
                         public ::testing::WithParamInterface<std::pair<std::string, std::string>> {};

// The pair holds the reason passed in and the label expected afterwards.
TEST_P(DefeatReasonTest, TheReasonReplacesTheAuthoredOneUnlessEmpty) {
    auto* panel = AddPanel<UILevelFailedPanel>("Defeat");
    panel->reasonLabel = NewWidget("Reason", &panel->transform())->AddComponent<Engine::Text>();
    // Stands for the text authored in the scene, and must be set before the popup opens.
    panel->reasonLabel->SetText("YOUR CAULDRON FELL");
    GameTime::canProgressTime = true;
    UILevelFailedPanel::OpenPopup(GetParam().first);
    EXPECT_EQ(manager->GetActivePanel(), panel);
    EXPECT_EQ(panel->reasonLabel->text(), GetParam().second);
    EXPECT_FALSE(GameTime::canProgressTime);
    panel->Hide(false);
    EXPECT_TRUE(w.world.scenes().IsLoading());
}

INSTANTIATE_TEST_SUITE_P(Reasons, DefeatReasonTest,
                         ::testing::Values(std::make_pair(std::string(""), std::string("YOUR CAULDRON FELL")),
                                           std::make_pair(std::string("TIME IS UP"), std::string("TIME IS UP"))));

} // namespace
} // namespace PopupTests
