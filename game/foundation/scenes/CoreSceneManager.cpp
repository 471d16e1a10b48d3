/*
 * Prepares a scene, runs its opening sequence and ticks its subscribers. Awake fills the shared
 * services and shows the loading overlay, then Start hands over to the derived manager's Init.
 * Subscribe and unsubscribe requests wait in two queues that GameUpdate applies before it walks
 * the list, so the list never grows or shifts during a walk. A map from object to slot has to
 * match that list at every step. LevelStartSequence turns input off, and OnLevelStarted turns it
 * on again.
 */
#include "game/foundation/scenes/CoreSceneManager.h"

#include "engine/scene/World.h"
#include "engine/time/Awaitables.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "game/base/controls/CameraManager.h"
#include "game/base/controls/Controls.h"
#include "game/base/character/Player.h"
#include "game/combat/Level.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/scenes/SceneLoadingCanvas.h"
#include "game/foundation/core/The.h"
#include "game/presentation/music/MusicSwitcher.h"
#include "game/ui/core/UIManager.h"

#include <algorithm>

Engine::Ref<SceneLoadingCanvas> CoreSceneManager::loadingObject;

// An updatable that is not an Engine::Object gets no handle and always counts as alive, so it must
// unsubscribe before it is destroyed.
CoreSceneManager::Entry CoreSceneManager::MakeEntry(IUpdatable* updatable) {
    Entry entry;
    entry.updatable = updatable;
    if (auto* object = dynamic_cast<Engine::Object*>(updatable)) entry.handle = object->Handle();
    return entry;
}

// Each object sits in at most one queue, so the later of two requests replaces the earlier. A request
// found under the same address from a freed object goes the same way: the address came back as a new
// object.
void CoreSceneManager::Enqueue(IUpdatable* updatable, bool add) {
    auto [it, fresh] = _pending.try_emplace(updatable);
    // The earlier request is blanked, not erased, so the indices held by other pending requests
    // stay valid. Adding and then removing A leaves _toAdd[0] empty and A in _toRemove[0].
    if (!fresh) (it->second.add ? _toAdd : _toRemove)[it->second.index] = Entry{};
    auto& queue = add ? _toAdd : _toRemove;
    it->second = {add, queue.size()};
    queue.push_back(MakeEntry(updatable));
}

void CoreSceneManager::SubscribeForUpdate(IUpdatable* updatable) {
    if (!updatable) return;
    Enqueue(updatable, true);
}

void CoreSceneManager::UnsubscribeForUpdate(IUpdatable* updatable) {
    if (!updatable) return;
    Enqueue(updatable, false);
}

bool CoreSceneManager::IsSubscribed(const IUpdatable* updatable) const {
    auto it = _subscribedSlots.find(updatable);
    // A destroyed subscriber keeps its slot until a tick drops it, so finding the slot is not
    // enough. Requests still queued do not count.
    return it != _subscribedSlots.end() && _subscribedUpdatables[it->second].alive();
}

void CoreSceneManager::Drop(size_t slot) {
    Entry& e = _subscribedUpdatables[slot];
    _subscribedSlots.erase(e.updatable);
    e = Entry{};
    ++_droppedSlots;
}

// Erasing shifts the later entries, so each slot is numbered again: in [A, empty, C], C moves from
// 2 to 1. Tick order is kept. Running this during a walk would make the walk skip entries.
void CoreSceneManager::Compact() {
    std::erase_if(_subscribedUpdatables, [](const Entry& e) { return !e.updatable; });
    for (size_t i = 0; i < _subscribedUpdatables.size(); ++i)
        _subscribedSlots[_subscribedUpdatables[i].updatable] = i;
    _droppedSlots = 0;
}

void CoreSceneManager::ApplyQueues() {
    // Additions before removals; a destroyed subscriber found under a requested address is dropped.
    for (Entry& e : _toAdd) {
        if (!e.updatable || !e.alive()) continue;
        auto [it, fresh] = _subscribedSlots.try_emplace(e.updatable, _subscribedUpdatables.size());
        if (!fresh) {
            // A live subscriber keeps its place, so unsubscribing and subscribing again between
            // two ticks does not change its turn.
            if (_subscribedUpdatables[it->second].alive()) continue;
            Drop(it->second);
            // Drop erased the map entry behind the iterator, so the new object needs a fresh one,
            // pointing at the end of the list.
            _subscribedSlots.emplace(e.updatable, _subscribedUpdatables.size());
        }
        _subscribedUpdatables.push_back(std::move(e));
    }
    for (const Entry& e : _toRemove) {
        if (!e.updatable || !e.alive()) continue;
        if (auto it = _subscribedSlots.find(e.updatable); it != _subscribedSlots.end()) Drop(it->second);
    }
    _toRemove.clear();
    _toAdd.clear();
    _pending.clear();
    // With 10 slots, 4 empty ones are left alone and 5 trigger the compaction, which spreads its
    // linear cost over many drops.
    if (_droppedSlots > 0 && _droppedSlots * 2 >= _subscribedUpdatables.size()) Compact();
}

void CoreSceneManager::GameUpdate(float deltaTime) {
    ApplyQueues();
    // Requests made while walking only fill the queues, so the ticked set stays as it is; a destroyed
    // subscriber is skipped and dropped on the way.
    for (size_t i = 0; i < _subscribedUpdatables.size(); ++i) {
        const Entry& e = _subscribedUpdatables[i];
        if (!e.updatable) continue;
        if (!e.alive()) {
            Drop(i);
            continue;
        }
        e.updatable->GameUpdate(deltaTime);
    }
}

void CoreSceneManager::SetTimeScale(float time) {
    float scale = std::clamp(time, 0.0f, 1.0f);
    Engine::Time::SetTimeScale(scale);
    // Half speed gives a fixed step of 0.01, so physics keeps its rate per real second; a paused
    // game keeps 0.02 instead of a zero step.
    Engine::Time::SetFixedDeltaTime(scale > 0.0f ? 0.02f * time : 0.02f);
}

::Level* CoreSceneManager::Level() {
    // Searched on first use, and again on later calls while no level has been found.
    if (!_level) _level = world().FindObjectOfType<::Level>();
    return _level.Get();
}

void CoreSceneManager::Awake() {
    SetTimeScale(1.0f);
    PoolManager::CleanPools();
    The::Init();
    PoolManager::Initialize();
    ShowLoading();
}

void CoreSceneManager::Start() {
    Init();
}

void CoreSceneManager::Update() {
    GameUpdate(Engine::Time::deltaTime());
}

SceneLoadingCanvas* CoreSceneManager::GetLoadingObject() {
    if (!loadingObject && loadingPrefab) {
        Engine::GameObject* copy = world().Instantiate(*loadingPrefab);
        // The overlay must outlive the scene that created it, since the static reference serves
        // later scenes too.
        world().DontDestroyOnLoad(copy);
        loadingObject = copy->GetComponent<SceneLoadingCanvas>();
    }
    return loadingObject.Get();
}

void CoreSceneManager::ShowLoading() {
    if (auto* overlay = GetLoadingObject()) overlay->gameObject().SetActive(true);
}

void CoreSceneManager::HideLoading() {
    if (auto* overlay = GetLoadingObject()) overlay->gameObject().SetActive(false);
}

void CoreSceneManager::LevelStartSequence() {
    if (The::UIManager) The::UIManager->ToggleUI(false, false);
    if (The::CameraManager) The::CameraManager->SetActiveCamera(GameCamera::World, false);
    if (The::Player) {
        if (auto* character = The::Player->GetCharacter()) character->ToggleVisual(false);
    }
    // Input stays off until OnLevelStarted, which the base StartLevel does not call.
    Controls::Enabled = false;
    RunLevelStartSequence(The::Player);
}

// The player respawns at 0.25 s, the follow camera takes over at 1.35 s and StartLevel begins at
// 2.15 s. Each callback tests its reference when it fires, because the object may be gone by then.
void CoreSceneManager::RunLevelStartSequence(Engine::Ref<::Player> player) {
    Engine::Ref<CoreSceneManager> self(this);
    // Scaled game time: the sequence waits while the game is paused. It dies with its scene's manager.
    Engine::Tweens::NewSequence()
        .AppendInterval(0.25f)
        .AppendCallback([player] {
            if (player) player->Respawn();
        })
        .AppendInterval(1.1f)
        .AppendCallback([] {
            if (The::CameraManager) The::CameraManager->SetActiveCamera(GameCamera::Follow, false);
        })
        .AppendInterval(0.8f)
        .AppendCallback([self] {
            if (self) Engine::StartCoroutine(*self, self->StartLevel());
        })
        .SetTarget(static_cast<const Engine::Object*>(this));
}

Engine::Routine CoreSceneManager::StartLevel() {
    if (The::UIManager) The::UIManager->ToggleUI(true, true);
    if (The::Switcher && The::Switcher->MusicSystem) The::Switcher->MusicSystem->StartPlaybackAllTracks();
    // This wait also makes the function a coroutine, as its Routine return type requires.
    co_await Engine::NextFrame();
}

void CoreSceneManager::OnLevelStarted() {
    Controls::Enabled = true;
    GameTime::canProgressTime = true;
}

void CoreSceneManager::ResetForTests() {
    loadingObject = nullptr;
}
