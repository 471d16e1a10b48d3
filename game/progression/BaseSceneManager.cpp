/*
 * Brings up the base scene and settles what a finished combat left behind. Init starts
 * StartGameChain, which checks for rewards and a level-up, prepares the level, announces the load
 * and initialises the base before calling LevelStartSequence. StartLevel pays the rewards, shows
 * the level-up panel if one is due and ends in OnLevelStarted, which opens the gate for
 * GameUpdate. The flags _giveCombatRewards and _showLevelUpPanel carry the early findings over to
 * that later stage.
 */
#include "game/progression/BaseSceneManager.h"

#include "engine/nav/NavWorld.h"
#include "engine/scene/World.h"
#include "engine/time/Awaitables.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/RunOnWorker.h"
#include "game/base/buildings/BaseManager.h"
#include "game/base/controls/CameraManager.h"
#include "game/base/character/Player.h"
#include "game/combat/CombatInstance.h"
#include "game/combat/Level.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/core/JsonWrap.h"
#include "game/foundation/save/SaveController.h"
#include "game/foundation/core/The.h"
#include "game/presentation/music/MusicSwitcher.h"
#include "game/progression/ObjectiveController.h"
#include "game/publisher/AdsController.h"
#include "game/publisher/HalvaneManager.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIFlyingResource.h"
#include "game/ui/UIInventory.h"
#include "game/ui/UILevelUpPanel.h"

#include <memory>

void BaseSceneManager::Awake() {
    CoreSceneManager::Awake();
    SaveController::Initialize();
}

void BaseSceneManager::Init() {
    AdsController::Init();
    StartGame();
}

void BaseSceneManager::StartGame() {
    Engine::StartCoroutine(*this, StartGameChain());
}

// An error anywhere ends the chain; the routine logs it.
Engine::Routine BaseSceneManager::StartGameChain() {
    // Only remembered here; StartLevel acts on it, when there is a scene in which to show the
    // reward.
    _giveCombatRewards = CombatInstance::CheckXpGain();
    CheckLevelUp();
    SetupLevel();
    co_await Engine::RunOnWorker(&BaseSceneManager::AfterLoad);
    HideLoading();
    GameEvents::OnGameLoaded.Invoke();
    GameTime::ResetTimeProgress();
    CombatInstance::ResetArmy();
    world().GetOrAddService<Engine::NavWorld>().Scan();
    if (The::BaseManager) The::BaseManager->Init();
    // Set after the base manager's Init, so a save triggered during loading, such as by a loss of
    // focus, does not write a base that is not ready.
    _baseInitialized = true;
    LevelStartSequence();
    if (The::Switcher) The::Switcher->MusicGoNormal();
}

void BaseSceneManager::CheckLevelUp() {
    const auto thresholds = GameUtils::LevelXpRequirements();
    const int64_t xp = SaveController::Player().xp;
    int32_t count = 0;
    // Counts the thresholds reached, stopping at the first one that is not, so the list has to
    // ascend. With thresholds 100, 250 and 500, an xp of 300 passes two and gives level 3; exactly
    // 250 does too.
    for (int32_t threshold : thresholds) {
        if (xp < threshold) break;
        ++count;
    }
    const int32_t level = count + 1;
    // The level is only ever raised here: a saved level above what the xp gives is kept. Gaining
    // several levels at once still asks for just one panel.
    if (level > SaveController::Player().level) {
        SaveController::Player().level = level;
        _showLevelUpPanel = true;
    }
}

void BaseSceneManager::SetupLevel() {
    LoadLevel();
    SetupPlayerCharacter();
    if (The::CameraManager) The::CameraManager->SetActiveCamera(GameCamera::Follow, false);
}

void BaseSceneManager::LoadLevel() {
    // The leading :: selects the global Level type, whatever that name may mean inside the class.
    if (auto* level = GetComponentInChildren<::Level>()) GameUtils::StaticBatch(&level->gameObject(), true);
}

void BaseSceneManager::SetupPlayerCharacter() {
    // Without a player or a loaded database the character is left as it is.
    if (!The::Player || !The::Resources || !The::Resources->database) return;
    The::Player->SetCharacter(The::Resources->database->basePlayerCharacter);
}

// Memory is released as it goes: there is nothing left to collect.
void BaseSceneManager::AfterLoad() {}

Engine::Routine BaseSceneManager::StartLevel() {
    co_await CoreSceneManager::StartLevel();
    if (The::ObjectiveController && The::ObjectiveController->FindNextObjective())
        The::ObjectiveController->StartObjective();
    // Rewards run to their end before the panel opens, so the two do not compete for the screen.
    if (_giveCombatRewards) co_await GiveCombatRewards();
    if (_showLevelUpPanel) {
        // The panel's callback may come after this object is gone, so it holds a checked reference
        // instead of a bare this.
        Engine::Ref<BaseSceneManager> self(this);
        // With a panel open, OnLevelStarted waits for its callback, and game ticks and the pending
        // interstitial wait with it.
        UILevelUpPanel::OpenPanel([self] {
            if (self) self->OnLevelStarted();
        });
    } else {
        OnLevelStarted();
    }
}

// Credits the gold at once and lets flying icons play the gain out on screen. The returned flag
// turns true when the xp icons report that they have finished.
std::shared_ptr<bool> BaseSceneManager::SpawnRewardIcons() {
    // Cleared before anything is paid, so a later StartLevel does not pay the same reward again.
    _giveCombatRewards = false;
    // Shared with the icons' callbacks, which may outlive this routine.
    auto rewardSequenceFinished = std::make_shared<bool>(false);
    const int32_t amount = HalvaneSpace::HalvaneManager::remoteConfig.battle_gold_reward;

    Engine::Ref<UIInventory> inventory = UIInventory::instance;
    const Engine::Vector2 goldTarget =
        inventory ? static_cast<Engine::Vector2>(inventory->GetResourceRectPos(Resource::Type::Gold))
                  : Engine::Vector2{};
    // The counter is blocked before the gold is added; otherwise it could show the new total
    // before the icons arrive.
    if (inventory) inventory->ToggleBlockAutoUpdate(Resource::Type::Gold, true);
    SaveController::Inventory().AddResource(Resource::Type::Gold, amount);

    // Each icon stands for 3 gold on the counter: 50 gold gives 16 icons, while 1 or 2 gold gives
    // none and takes the branch that lifts the block directly.
    const int32_t goldIcons = amount / 3;
    if (goldIcons > 0) {
        UIFlyingResource::SpawnAndFly(
            Resource::Type::Gold, {1.0f, 0.0f}, goldTarget, goldIcons,
            [inventory] {
                if (inventory) inventory->FakeIncreaseResourceCount(Resource::Type::Gold, 3);
            },
            [inventory] {
                if (inventory) inventory->ToggleBlockAutoUpdate(Resource::Type::Gold, false);
            },
            1.5f);
    } else if (inventory) {
        // No icon would ever arrive to lift the block.
        inventory->ToggleBlockAutoUpdate(Resource::Type::Gold, false);
    }

    // Stays at the zero position if there is no panel or it has no xp bar.
    Engine::Vector2 xpTarget{};
    if (auto* panel = The::Find<UIBasePanel>(true); panel && panel->levelXpBar) {
        const Engine::Vector3 pos = panel->levelXpBar->GetXpTextPos();
        xpTarget = {pos.x, pos.y};
    }
    // These ten icons are for show: no xp is added here.
    UIFlyingResource::SpawnAndFly(
        Resource::Type::Unset, {-1.0f, 0.0f}, xpTarget, 10, nullptr,
        [rewardSequenceFinished] { *rewardSequenceFinished = true; }, 1.8f);

    return rewardSequenceFinished;
}

// The coroutine keeps to plain waits: the icon set-up with its callbacks lives in a plain function.
Engine::Routine BaseSceneManager::GiveCombatRewards() {
    const std::shared_ptr<bool> rewardSequenceFinished = SpawnRewardIcons();
    // Only the level-up panel has to wait for the icons. Without one the level starts while they
    // are still in flight.
    if (_showLevelUpPanel) {
        Engine::WaitUntil landed([rewardSequenceFinished] { return *rewardSequenceFinished; });
        co_await landed;
        co_await Engine::WaitForSeconds(0.1f);
    }
}

void BaseSceneManager::OnLevelStarted() {
    CoreSceneManager::OnLevelStarted();
    _levelStarted = true;
    CheckShowInterstitial();
}

void BaseSceneManager::CheckShowInterstitial() {
    if (!AdsController::afterCombatInterstitialPending) return;
    AdsController::TryToShowInterstitial("int_after_combat");
    // Cleared whatever the attempt led to, so one finished combat leads to one try.
    AdsController::afterCombatInterstitialPending = false;
}

// Nothing is ticked before the level has started, even while a previous scene left the clock running.
void BaseSceneManager::GameUpdate(float deltaTime) {
    if (!_levelStarted) return;
    // The clock decides whether this frame is ticked at all; if so, the base class gets the
    // unchanged frame time.
    if (GameTime::ProgressTime(deltaTime)) CoreSceneManager::GameUpdate(deltaTime);
}

void BaseSceneManager::Save() {
    // The base is saved first, so that what it records can be part of the save that follows.
    if (_baseInitialized && The::BaseManager) The::BaseManager->SaveBase();
    SaveController::Save(true);
}

void BaseSceneManager::OnApplicationFocus(bool hasFocus) {
    // On mobile platforms the app may be ended in the background without further notice, so losing
    // focus is the moment to save.
    if (!hasFocus) Save();
}
