/*
 * Loads a combat debugger with its debug panel and checks the menu it builds: row order, level
 * selector, unit counters and switches. The CombatMenu helper fills the global resources, the
 * saved scenario index and the keep flag before loading the scene, because the menu draws on them
 * when it is built. Tests find rows by the text they show, click buttons or flip toggles, and
 * compare labels with the static debugger state. That state outlives a world, so the helper resets
 * it on both construction and destruction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RegisterUIComponents.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/combat/StrategyManager.h"
#include "game/devtools/DebugUI.h"
#include "game/devtools/DebuggerCombat.h"
#include "game/devtools/RegisterDevtoolsComponents.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/LevelDatabase.h"
#include "game/foundation/save/SaveController.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using Engine::GameObject;

// The combat scene's debugger kept by the debug menu over a level list of `levels` entries.
class CombatMenu {
public:
    CombatMenu(int levels, int scenarioIndex) {
        ResetAll();
        run.world.SetContentDirectory(BONEHOLD_CONTENT);
        // Component types have to be registered before the load below, since the scene names them
        // by type.
        Engine::RegisterUIComponents(run.registry());
        RegisterDevtoolsComponents(run.registry());
        auto levelList = std::make_shared<LevelDatabase>();
        for (int i = 0; i < levels; ++i) levelList->levelReferences.push_back({"levels/level_0" + std::to_string(i + 1)});
        auto data = std::make_shared<GameResourcesData>();
        data->levels = levelList;
        auto* resources = run.world.CreateGameObject("GameResources")->AddComponent<GameResources>();
        resources->database = data;
        The::Resources = resources;
        SaveController::General().scenarioIndex = scenarioIndex;
        Debugger::keepForDebugMenu = true;
        auto roots = run.Load(R"({"objects": [{"id": "debugger", "name": "Debugger", "components": [
            {"type": "DebuggerCombat", "fields": {"debugUiPrefab": {"template": "debug/debug_panel"}}}]}]})");
        // The first step lets the debugger start and create its panel; only then is there a panel
        // to read.
        run.Step();
        ui = roots[0]->GetComponent<DebuggerCombat>()->debugUi.Get();
    }
    ~CombatMenu() {
        // The global points at a component inside this helper's world. It is cleared here because
        // the world, a member, is destroyed right after this body ends.
        The::Resources = nullptr;
        ResetAll();
    }
    static void ResetAll() {
        Debugger::ResetForTests();
        DebuggerCombat::ResetForTests();
        SaveController::ResetForTests();
    }

    // Returns the direct children of the list in display order, which the order test relies on.
    std::vector<GameObject*> Rows() const {
        std::vector<GameObject*> rows;
        Engine::Transform& list = ui->itemList->transform();
        for (size_t i = 0; i < list.childCount(); ++i) rows.push_back(&list.GetChild(i)->gameObject());
        return rows;
    }
    // What a row shows: its label, a header's text, or an inline panel's button labels.
    static std::string Shown(GameObject* row) {
        // A row with its own label shows just that, so a unit row reads "archer" whatever its
        // count. Otherwise the texts of its children are joined, as in "Add 100 Gold | Add 1000
        // Gold".
        if (Engine::Text* label = DebugUI::Label(row)) return label->text();
        std::string out;
        for (size_t i = 0; i < row->transform().childCount(); ++i) {
            GameObject& child = row->transform().GetChild(i)->gameObject();
            // Children already destroyed may still hang under the row and must not add to the
            // text.
            if (!child.IsAlive()) continue;
            Engine::Text* text = DebugUI::Label(&child);
            if (!text) text = child.GetComponent<Engine::Text>();
            if (text) out += (out.empty() ? "" : " | ") + text->text();
        }
        return out;
    }
    // Gives the first row showing exactly this text, or null when there is none.
    GameObject* Row(const std::string& shown) const {
        for (GameObject* row : Rows())
            if (Shown(row) == shown) return row;
        return nullptr;
    }
    // Invokes the button's event directly, with no pointer input. The row must have a child of
    // that name carrying a Button, since neither is checked.
    static void Click(GameObject* row, const char* child) {
        row->transform().Find(child)->gameObject().GetComponent<Engine::Button>()->onClick.Invoke();
    }

    TestSupport::HeadlessWorld run;
    DebugUI* ui = nullptr;
};

TEST(CombatMenuRows, ListTheCombatMenuInOrder) {
    CombatMenu menu(5, 2);
    ASSERT_NE(menu.ui, nullptr);
    std::vector<std::string> shown;
    for (GameObject* row : menu.Rows()) shown.push_back(CombatMenu::Shown(row));
    // The first entry reads "LEVEL 2" because the helper was given a saved index of 2, which
    // counts from one.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "LEVEL 2", "Load Level", "Restart", "Win", "Lose", "No Ads",
                         "Add 100 Gold | Add 1000 Gold", "Add 10 Bones | Add 100 Bones", "Show Fps", "Toggle UI",
                         "Scenario Active", "Player Team", "pikeman", "skeleton", "archer", "alchemist",
                         "shieldsman", "berserker", "START BATTLE"}));
    EXPECT_TRUE(menu.Row("Toggle UI")->GetComponent<Engine::Toggle>()->isOn());
}

// The labels list is one longer than presses: it begins with the label shown before the first
// click and then has one per click.
struct LevelCase {
    const char* name;
    int levels;
    int scenarioIndex;
    std::vector<const char*> presses;
    std::vector<std::string> labels;
};

class CombatMenuLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(CombatMenuLevels, TheLevelSelectorStartsOnTheSavedLevelAndWrapsOnlyOverSeveralLevels) {
    const LevelCase& c = GetParam();
    CombatMenu menu(c.levels, c.scenarioIndex);
    GameObject* row = menu.Rows().front();
    std::vector<std::string> labels{CombatMenu::Shown(row)};
    for (const char* side : c.presses) {
        CombatMenu::Click(row, side);
        labels.push_back(CombatMenu::Shown(row));
    }
    EXPECT_EQ(labels, c.labels);
    // Dropping the six characters of "LEVEL " leaves the number. The label counts from one and
    // scenarioId from zero, so "LEVEL 3" goes with a scenarioId of 2.
    EXPECT_EQ(DebuggerCombat::scenarioId + 1, std::stoi(labels.back().substr(6)));
}

// A saved index outside the list is pulled to its nearest end: 9 of 3 levels starts on level 3,
// and 0 on level 1. From level 3, Right wraps to level 1, and from level 1, Left wraps to level 3.
const LevelCase kLevelCases[] = {
    {"OneLevelNeverMoves", 1, 1, {"Right", "Left"}, {"LEVEL 1", "LEVEL 1", "LEVEL 1"}},
    {"ThreeLevelsWrapBothWays", 3, 1, {"Left", "Right", "Right", "Right"},
     {"LEVEL 1", "LEVEL 3", "LEVEL 1", "LEVEL 2", "LEVEL 3"}},
    {"ASavedIndexPastTheListStartsOnTheLast", 3, 9, {"Right"}, {"LEVEL 3", "LEVEL 1"}},
    {"AStoredZeroStartsOnTheFirst", 3, 0, {}, {"LEVEL 1"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CombatMenuLevels, ::testing::ValuesIn(kLevelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CombatMenuRows, TeamCountPanelsCreateZeroEntriesAndCountWithoutLimits) {
    CombatMenu menu(1, 1);
    for (const std::string& id : DebuggerCombat::SPAWNABLE_UNITS) {
        // The entry's presence is tested before its value, because reading a missing key with []
        // would create it with 0 and hide that the menu had not.
        ASSERT_EQ(DebuggerCombat::battle.playerTeam.count(id), 1u) << id;
        EXPECT_EQ(DebuggerCombat::battle.playerTeam[id], 0);
    }
    EXPECT_TRUE(DebuggerCombat::battle.enemyTeam.empty()) << "the menu builds the player's side only";
    GameObject* archer = menu.Row("archer");
    ASSERT_NE(archer, nullptr);
    CombatMenu::Click(archer, "Plus");
    CombatMenu::Click(archer, "Plus");
    EXPECT_EQ(DebugUI::Label(archer, "CountLabel")->text(), "2");
    // Two clicks up and three down give 2 - 3 = -1; the counter has no floor at zero, and the
    // label follows the stored value.
    for (int i = 0; i < 3; ++i) CombatMenu::Click(archer, "Minus");
    EXPECT_EQ(DebuggerCombat::battle.playerTeam["archer"], -1);
    EXPECT_EQ(DebugUI::Label(archer, "CountLabel")->text(), "-1");
}

TEST(CombatMenuRows, TheSwitchRowsSetTheirSwitches) {
    CombatMenu menu(1, 1);
    auto* strategy = menu.run.world.CreateGameObject("Strategy")->AddComponent<StrategyManager>();
    // The manager is created after the menu, so the switch has to look up this global when it is
    // flipped, not when the row is built.
    The::Strategy = strategy;
    menu.Row("No Ads")->GetComponent<Engine::Toggle>()->SetIsOn(true);
    EXPECT_TRUE(Debugger::noAds);
    // This switch does two things: it sets the static flag, and it stops or resumes the updates of
    // the strategy manager.
    menu.Row("Scenario Active")->GetComponent<Engine::Toggle>()->SetIsOn(false);
    EXPECT_FALSE(DebuggerCombat::scenarioActive);
    EXPECT_FALSE(strategy->ReceivesUpdate());
    menu.Row("Scenario Active")->GetComponent<Engine::Toggle>()->SetIsOn(true);
    EXPECT_TRUE(DebuggerCombat::scenarioActive);
    EXPECT_TRUE(strategy->ReceivesUpdate());
    // The helper's destructor does not clear this pointer, so the test does it before the world
    // holding the manager goes away.
    The::Strategy = nullptr;
}

}  // namespace
