/*
 * Runs a battle scene from loading to result. StartGameChain loads the level for the saved
 * scenario index, prepares the player and navigation, then lifts the loading overlay and begins
 * the start sequence; OnLevelStarted opens the gate that lets GameUpdate tick the level.
 * OnLevelEnded accepts the first result, stores it in CombatInstance and opens the matching panel.
 * The flags _levelLoaded, _levelStarted and _levelEnded guard these stages in turn.
 */
#include "game/combat/CombatSceneManager.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/time/Awaitables.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/RunOnWorker.h"
#include "game/base/controls/CameraManager.h"
#include "game/base/controls/Controls.h"
#include "game/combat/CombatInstance.h"
#include "game/combat/CombatPlayer.h"
#include "game/combat/InstanceInventory.h"
#include "game/combat/Level.h"
#include "game/combat/LevelController.h"
#include "game/combat/StrategyManager.h"
#include "game/combat/TowerUnit.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/Assets.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/save/SaveController.h"
#include "game/presentation/music/MusicSwitcher.h"
#include "game/publisher/AdsController.h"
#include "game/publisher/AnalyticEvents.h"
#include "game/ui/UILevelCompletePanel.h"
#include "game/ui/UILevelFailedPanel.h"
#include "game/ui/core/UIManager.h"
#include "game/ui/hud/UICombatPanel.h"

void CombatSceneManager::Awake() {
    CoreSceneManager::Awake();
    SaveController::Initialize();
}

void CombatSceneManager::Init() {
    _levelController = GetComponent<LevelController>();
    AdsController::Init();
    // The flag is static and could still be set from an earlier battle, which would let taps
    // suggest targets before the button is pressed.
    CombatInstance::combatInitiated = false;
    StartGame();
}

void CombatSceneManager::StartGame() {
    Engine::StartCoroutine(*this, StartGameChain());
}

// A failing step logs its error and ends the chain behind the loading overlay.
Engine::Routine CombatSceneManager::StartGameChain() {
    co_await SetupLevel();
    // The flag is set as the last step of loading, so the chain stops here unless a level is in
    // place.
    if (!_levelLoaded) co_return;
    co_await Engine::RunOnWorker(&CombatSceneManager::AfterLoad);
    // The scan comes after the level has been instantiated so that it can take in the level's
    // geometry, and before the level controller is initialized.
    world().GetOrAddService<Engine::NavWorld>().Scan();
    if (_levelController) _levelController->Init();
    HideLoading();
    GameEvents::OnGameLoaded.Invoke();
    InstanceInventory::Init();
    GameTime::ResetTimeProgress();
    Controls::Enabled = false;
    UICombatPanel* panel = The::UIManager ? The::UIManager->GetPanel<UICombatPanel>() : nullptr;
    if (!panel) panel = The::Find<UICombatPanel>(true);
    if (panel) panel->Init();
    LevelStartSequence();
    if (The::Switcher) {
        The::Switcher->StartPlayback();
        The::Switcher->MusicGoCombat();
    }
}

Engine::Routine CombatSceneManager::SetupLevel() {
    co_await LoadLevelAsync();
    if (!_levelLoaded) co_return;
    SetupPlayerCharacter();
    if (The::CameraManager) The::CameraManager->SetActiveCamera(GameCamera::World, false);
}

Engine::Routine CombatSceneManager::LoadLevelAsync() {
    const GameResourcesData* database = The::Resources ? The::Resources->database.get() : nullptr;
    const LevelDatabase* levels = database ? database->levels.get() : nullptr;
    // min(index, count - 1) would read before the list.
    if (!levels || levels->levelReferences.empty())
        throw std::runtime_error("the level database (\"levels\" of the game resources) has no level references");
    const auto& references = levels->levelReferences;
    const size_t last = references.size() - 1;
    // Past the end of the list the last level repeats: with five references, index 7 loads entry
    // 4.
    const size_t index =
        std::min(static_cast<size_t>(SaveController::General().GetScenarioIndex()), last);
    // Copied so that the routine owns it across the suspension, after which the error texts still
    // need its id.
    const AssetReference reference = references[index];

    AssetLoadResult<Engine::Template> loaded = co_await Assets<Engine::Template>::LoadAsync(reference);
    if (!loaded.asset) throw std::runtime_error("cannot load the battle level \"" + reference.id + "\"");
    Engine::GameObject* object = world().Instantiate(*loaded.asset, &transform());
    GameUtils::StaticBatch(object, true);
    ::Level* level = object->GetComponent<::Level>();
    if (!level) level = object->GetComponentInChildren<::Level>(true);
    if (!level) throw std::runtime_error("the battle level \"" + reference.id + "\" has no Level");
    if (_levelController) _levelController->SetLevel(level);
    _levelLoaded = true;
}

void CombatSceneManager::SetupPlayerCharacter() {
    if (!The::Player) return;
    if (The::Resources && The::Resources->database)
        The::Player->SetCharacter(The::Resources->database->combatPlayerCharacter);
    _player = dynamic_cast<CombatPlayer*>(The::Player.Get());
    // The level start sequence brings it back.
    The::Player->ToggleCharacter(false);
}

// Memory is released as it goes: there is nothing left to collect.
void CombatSceneManager::AfterLoad() {}

Engine::Routine CombatSceneManager::StartLevel() {
    co_await CoreSceneManager::StartLevel();
    // The pan is shown at scenario index 0 alone, and the level does not count as started until it
    // is over.
    if (SaveController::General().GetScenarioIndex() == 0) co_await PanToEnemyStatue();
    OnLevelStarted();
}

Engine::Routine CombatSceneManager::PanToEnemyStatue() {
    std::shared_ptr<StrategyManager::Team> enemy = The::Strategy ? The::Strategy->GetTeam(1) : nullptr;
    // A level without an enemy main building has nothing to show.
    if (!enemy || !enemy->mainBuilding || !The::CameraManager) co_return;
    // The camera is placed before it becomes active, so the switch goes to the building and not to
    // an earlier position.
    if (Engine::VirtualCamera* view = The::CameraManager->GetVirtualCamera(GameCamera::EnemyBase))
        view->transform().SetPosition(enemy->mainBuilding->transform().position() + EnemyBaseViewOffset);
    The::CameraManager->SetActiveCamera(GameCamera::EnemyBase, false);
    co_await Engine::WaitForSeconds(EnemyBasePanSeconds);
    // The wait spans frames in which the camera manager may go away, so it is tested again.
    if (The::CameraManager) The::CameraManager->SetActiveCamera(GameCamera::Follow, false);
}

void CombatSceneManager::OnLevelStarted() {
    CoreSceneManager::OnLevelStarted();
    _levelStarted = true;
}

// Nothing is ticked before the level has started, even while a previous scene left the clock running.
void CombatSceneManager::GameUpdate(float deltaTime) {
    if (!_levelStarted) return;
    // When the clock does not advance, neither the base update nor the level controller runs this
    // frame.
    if (!GameTime::ProgressTime(deltaTime)) return;
    CoreSceneManager::GameUpdate(deltaTime);
    if (_levelController) _levelController->GameUpdate(deltaTime);
}

void CombatSceneManager::PreLevelEnded() {
    ++preLevelEndedCalls;
    if (The::UIManager) The::UIManager->HideAllPopups();
}

void CombatSceneManager::OnLevelEnded(bool victory, std::string reason) {
    // Recorded ahead of the guard, so the list also holds results that are then ignored.
    levelEndedCalls.emplace_back(victory, reason);
    // The reason is quoted and escaped as a JSON string, which keeps line breaks in it from
    // splitting the log entry; the replace handler swaps invalid UTF-8 for a replacement character
    // where the default would throw. A victory leaves the reason out.
    const std::string result = victory ? "victory" : "defeat " + nlohmann::json(reason).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The first result stands: a later one must not change combatWon, open a second panel or
    // report another failure.
    if (_levelEnded) {
        Engine::Log::Warning("Combat", "battle already over: " + result + " ignored");
        return;
    }
    _levelEnded = true;
    if (The::Switcher) The::Switcher->StopAndFadeOut();
    CombatInstance::combatWon = victory;
    Engine::Log::Info("Combat", "battle ended: " + result);
    if (victory) {
        UILevelCompletePanel::OpenPanel();
    } else {
        AnalyticEvents::LevelFail(SaveController::General().analyticsLevel);
        UILevelFailedPanel::OpenPopup(reason);
    }
    // Set after a win as well as after a loss.
    AdsController::afterCombatInterstitialPending = true;
}
