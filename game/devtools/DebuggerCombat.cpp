/*
 * Gives the combat scene its developer menu: hotkeys and rows that spawn units, hand out
 * resources, end the battle, pick a level and set up a custom battle. The switches and the
 * battle's unit counts are static, so they survive the scene restarts that several buttons
 * trigger, and the next scene can read them. Spawning and damage go through the level controller,
 * and the speed boost through the effects manager; each does nothing when its controller is
 * absent. Units spawned by hotkey appear around the player's character.
 */
#include "game/devtools/DebuggerCombat.h"

#include <algorithm>
#include <span>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/combat/Effect.h"
#include "game/combat/InstanceInventory.h"
#include "game/combat/LevelController.h"
#include "game/combat/PlayerCharacterUnit.h"
#include "game/combat/StrategyManager.h"
#include "game/base/character/Player.h"
#include "game/combat/Unit.h"
#include "game/combat/TowerUnit.h"
#include "game/combat/UnitEffectsManager.h"
#include "game/devtools/DebugUI.h"
#include "game/foundation/core/The.h"
#include "game/foundation/core/Utils.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/data/LevelDatabase.h"
#include "game/foundation/save/SaveController.h"
#include "game/publisher/AdsController.h"
#include "game/publisher/HalvaneConfig.h"
#include "game/ui/UIPerkSelectionPopup.h"
#include "game/ui/UIProgressMap.h"
#include "game/ui/core/UIManager.h"

bool DebuggerCombat::unitBars = false;
bool DebuggerCombat::unitGizmos = false;
bool DebuggerCombat::immortality = false;
bool DebuggerCombat::alwaysShowHpBars = false;
bool DebuggerCombat::forceMineFullWorkload = false;
bool DebuggerCombat::autoGainXpOverTime = false;
int DebuggerCombat::mineGoldGenerationPerWorkerPerSecond = -1;
DebuggerCombat::DebugBattle DebuggerCombat::battle;
bool DebuggerCombat::debugBattle = false;
bool DebuggerCombat::scenarioActive = true;
Engine::Event<bool> DebuggerCombat::onUnitBarChanged;
const std::vector<std::string> DebuggerCombat::SPAWNABLE_UNITS{"pikeman",   "skeleton",   "archer",
                                                               "alchemist", "shieldsman", "berserker"};
int DebuggerCombat::scenarioId = 0;

namespace {

// Raising the event never needs a null check: it always holds one handler that does nothing.
void ResetUnitBarHandlers() {
    // Clearing first keeps repeated calls from piling up handlers.
    DebuggerCombat::onUnitBarChanged.Clear();
    DebuggerCombat::onUnitBarChanged.Add([](bool) {});
}

// Runs the reset during static initialisation, so the event can be raised before a debugger has
// woken. It must stay below the definition of onUnitBarChanged, since statics in one source file
// are initialised in the order they are written.
[[maybe_unused]] const bool kUnitBarHandlerSet = (ResetUnitBarHandlers(), true);

} // namespace

// Covers only the switches defined here; noAds and keepForDebugMenu belong to
// Debugger::ResetForTests.
void DebuggerCombat::ResetForTests() {
    unitBars = false;
    unitGizmos = false;
    immortality = false;
    alwaysShowHpBars = false;
    forceMineFullWorkload = false;
    autoGainXpOverTime = false;
    mineGoldGenerationPerWorkerPerSecond = -1;
    battle = {};
    debugBattle = false;
    scenarioActive = true;
    scenarioId = 0;
    ResetUnitBarHandlers();
}

void DebuggerCombat::Awake() {
    // Comes before the base call, which may destroy this object, so old subscribers are dropped in
    // every build. Whoever wants the event must subscribe after this point.
    ResetUnitBarHandlers();
    Debugger::Awake();
}

namespace {

constexpr Engine::Color kCyan{0, 1, 1, 1};
constexpr Engine::Color kRed{1, 0, 0, 1};
constexpr Engine::Color kGreen{0, 1, 0, 1};

// The character the player steers, whichever scene's player owns it.
PlayerCharacter* PlayerCharacterOfScene() {
    ::Player* player = The::Player.Get();
    return player ? player->GetCharacter() : nullptr;
}

void AddGold(int amount) { InstanceInventory::AddResource(0, Resource::Type::Gold, amount); }
void AddBones(int amount) { InstanceInventory::AddResource(0, Resource::Type::Bone, amount); }

}  // namespace

// Any missing link between the resources object and the level list counts as no levels, which
// callers must handle as 0.
int DebuggerCombat::LevelCount() {
    const GameResourcesData* database = The::Resources ? The::Resources->database.get() : nullptr;
    const LevelDatabase* levels = database ? database->levels.get() : nullptr;
    return levels ? static_cast<int>(levels->levelReferences.size()) : 0;
}

void DebuggerCombat::Spawn(int team, const std::string& unitId) {
    LevelController* controller = The::LevelController.Get();
    PlayerCharacter* player = PlayerCharacterOfScene();
    if (!controller || !player) return;
    auto orders = StrategyManager::Orders::Defend;
    // Units for the player's team take over the orders the player's own unit has now; team 1, or a
    // player without a Unit, gets Defend.
    if (const Unit* unit = player->gameObject().GetComponent<Unit>(); unit && team == 0) orders = unit->Orders();
    // A random spot between 2 and 4 units away keeps the newcomer from landing on top of the
    // player.
    const Engine::Vector3 at = player->transform().position() + Utils::RandomPointInAnnulusVector3(2.0f, 4.0f);
    controller->CreateUnit(team, unitId, at, orders, UnitBehaviourTree::BehaviourType::Unset);
}

void DebuggerCombat::DamageTowers(int team) {
    LevelController* controller = The::LevelController.Get();
    if (!controller) return;
    // One large hit per tower, not a direct win or loss: the battle's own rules decide what
    // follows from the towers' damage.
    const Effect damage = GameUtils::CreateDamageEffect(10000.0f);
    // Damage can end the battle and change the list.
    std::vector<Engine::Ref<TowerUnit>> towers = controller->Towers();
    // An earlier hit may have destroyed a later tower, so each Ref is tested again when its turn
    // comes.
    for (const auto& tower : towers)
        if (tower && tower->GetTeamId() == team) tower->ApplyEffects(std::span<const Effect>(&damage, 1));
}

void DebuggerCombat::SpeedBoost() {
    if (!The::UnitEffects) return;
    Effect boost;
    boost.targetStats = {EffectType::Speed};
    boost.operationType = StatOperation::Multiplicative;
    boost.application = EffectApplication::ApplyAsStatus;
    boost.valueType = ValueType::Single;
    boost.value = 2.0f;
    // The effect carries its own duration, so unlike the base scene's boost nothing here has to
    // take it back.
    boost.duration = 5.0f;
    boost.tickTime = 0.0f;
    boost.effectedCategories = UnitCategory::Hero;
    boost.stacking = Stacking::Refresh;
    The::UnitEffects->AddEffect(0, boost, StatusEffectRequirement::None);
}

bool DebuggerCombat::HandleKeyPresses() {
    using Engine::KeyCode;
    if (!Debugger::HandleKeyPresses()) return false;
    // Letters used twice are told apart by the shift key: G adds gold while Shift+G flips the
    // gizmos, and F spawns a follower while Shift+F restores health.
    if (ShiftKeyDown(KeyCode::R)) GameUtils::RestartScene(true);
    if (KeyDown(KeyCode::L) && The::UIManager)
        The::UIManager->ShowPopup<UIPerkSelectionPopup>(true, false, false, false, true);
    if (ShiftKeyDown(KeyCode::F))
        if (PlayerCharacter* character = PlayerCharacterOfScene())
            if (auto* unit = character->gameObject().GetComponent<PlayerCharacterUnit>()) unit->DebugRestoreHealth();
    if (ShiftKeyDown(KeyCode::G)) unitGizmos = !unitGizmos;
    // Keys pair with SPAWNABLE_UNITS by position: V is the pikeman, B the skeleton, N the archer,
    // M the alchemist and X the shieldsman. Reordering that list changes the keys, and this array
    // must not grow longer than it. Plain keys spawn for team 0, shifted ones for team 1.
    const KeyCode spawnKeys[] = {KeyCode::V, KeyCode::B, KeyCode::N, KeyCode::M, KeyCode::X};
    for (size_t i = 0; i < std::size(spawnKeys); ++i) {
        if (KeyDown(spawnKeys[i])) Spawn(0, SPAWNABLE_UNITS[i]);
        if (ShiftKeyDown(spawnKeys[i])) Spawn(1, SPAWNABLE_UNITS[i]);
    }
    if (KeyDown(KeyCode::C)) Spawn(0, "miner");
    if (KeyDown(KeyCode::O)) Spawn(1, "dummy");
    if (KeyDown(KeyCode::F)) Spawn(0, "follower");
    if (KeyDown(KeyCode::H)) {
        // Flipped before the event is raised, so handlers receive the new state.
        unitBars = !unitBars;
        onUnitBarChanged.Invoke(unitBars);
    }
    if (KeyDown(KeyCode::G)) AddGold(100);
    if (KeyDown(KeyCode::I)) immortality = !immortality;
    if (KeyDown(KeyCode::Z)) DamageTowers(1);
    if (KeyDown(KeyCode::Y)) SpeedBoost();
    if (KeyDown(KeyCode::P)) AdsController::TryToShowInterstitial(HalvaneSpace::HalvaneConfig::AD_INTERSTITIAL_PLACEMENT);
    return true;
}

void DebuggerCombat::CreateDebugUI() {
    DebugUI* ui = debugUi.Get();
    if (!ui) return;
    const int levels = LevelCount();
    // The save counts levels from 1 and scenarioId from 0. With 10 levels a saved 12 becomes 11
    // and is clamped to 9, and a saved 0 becomes -1 and is clamped to 0. The inner max keeps the
    // upper bound from falling below 0 when there are no levels, which std::clamp does not allow.
    scenarioId = std::clamp(SaveController::General().scenarioIndex - 1, 0, std::max(levels - 1, 0));
    auto move = [levels](int by) {
        // In C++ the remainder of a negative number is negative, hence the added levels: from 0
        // back by 1 with 5 levels gives -1, then 4. The test also avoids dividing by zero when
        // there are no levels.
        if (levels >= 2) scenarioId = ((scenarioId + by) % levels + levels) % levels;
    };
    ui->CreateLeftRightButton(
        "LEVEL " + std::to_string(scenarioId + 1), kCyan, [move] { move(-1); }, [move] { move(1); },
        [](Engine::GameObject* row) {
            if (Engine::Text* label = DebugUI::Label(row)) label->SetText("LEVEL " + std::to_string(scenarioId + 1));
        });
    ui->CreateButton("Load Level", kCyan, [] {
        UIProgressMap::animateNext = true;
        // The arrows only move scenarioId; the choice reaches the save here, counted from 1 again,
        // and is stored before the restart.
        SaveController::General().scenarioIndex = scenarioId + 1;
        SaveController::Save(false);
        GameUtils::RestartScene(false);
    });
    ui->CreateButton("Restart", kRed, [] { GameUtils::RestartScene(false); });
    ui->CreateButton("Win", kGreen, [] { DamageTowers(1); });
    ui->CreateButton("Lose", kRed, [] { DamageTowers(0); });
    ui->CreateToggle("No Ads", noAds, [](bool on) { noAds = on; });
    auto inlineButtons = [ui](std::initializer_list<std::pair<const char*, std::function<void()>>> buttons) {
        Engine::GameObject* panel = ui->CreateInlinePanel();
        // CreateButton places each button in the item list, and it is then moved into the panel.
        // If the panel could not be made, the buttons simply stay in the list.
        for (const auto& [label, action] : buttons)
            if (Engine::Button* button = ui->CreateButton(label, kGreen, action); button && panel)
                button->transform().SetParent(&panel->transform(), false);
    };
    inlineButtons({{"Add 100 Gold", [] { AddGold(100); }}, {"Add 1000 Gold", [] { AddGold(1000); }}});
    inlineButtons({{"Add 10 Bones", [] { AddBones(10); }}, {"Add 100 Bones", [] { AddBones(100); }}});
    Engine::GameObject* fps = ui->fpsCounter.Get();
    ui->CreateToggle("Show Fps", fps && fps->activeSelf(), [ui = Engine::Ref<DebugUI>(ui)](bool on) {
        if (ui && ui->fpsCounter) ui->fpsCounter->SetActive(on);
    });
    ui->CreateToggle("Toggle UI", true, [](bool on) {
        if (The::UIManager) The::UIManager->ToggleUI(on, true);
    });
    ui->CreateToggle("Scenario Active", scenarioActive, [](bool) {
        // Flips the switch and ignores the toggle's value, which works because the row starts from
        // the current state. A running strategy is told at once.
        scenarioActive = !scenarioActive;
        if (The::Strategy) The::Strategy->DebugToggleScenarioActive(scenarioActive);
    });
    CreateTeamRows(0);
    ui->CreateButton("START BATTLE", kCyan, [] {
        // Must be set before the restart, which is what brings the chosen unit counts into a new
        // scene.
        debugBattle = true;
        GameUtils::RestartScene(false);
    });
}

void DebuggerCombat::CreateTeamRows(int team) {
    DebugUI* ui = debugUi.Get();
    if (!ui) return;
    ui->CreateHeaderPanel(team == 0 ? "Player Team" : "Enemy Team");
    // Looked up on each press: the map may be replaced between presses.
    auto counts = [team]() -> std::map<std::string, int>& {
        return team == 0 ? battle.playerTeam : battle.enemyTeam;
    };
    for (const std::string& id : SPAWNABLE_UNITS) {
        // Only the shown label loses its underscores; the untouched id remains the key into the
        // counts.
        std::string label = id;
        std::replace(label.begin(), label.end(), '_', ' ');
        // Indexing the map adds a missing id with 0, so building the rows gives each listed unit
        // an entry. The label is rewritten from the map after each press and so shows the stored
        // number.
        ui->CreateCountPanel(
            label, counts()[id], [counts, id] { ++counts()[id]; }, [counts, id] { --counts()[id]; },
            [counts, id](Engine::Text* text) {
                if (text) text->SetText(std::to_string(counts()[id]));
            });
    }
}
