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

CoreSceneManager::Entry CoreSceneManager::MakeEntry(IUpdatable* updatable) {
    Entry entry;
    entry.updatable = updatable;
    if (auto* object = dynamic_cast<Engine::Object*>(updatable)) entry.handle = object->Handle();
    return entry;
}

// Each object sits in at most one queue, so the later of two requests replaces the earlier.
void CoreSceneManager::Enqueue(std::vector<Entry>& queue, std::vector<Entry>& other, IUpdatable* updatable) {
    // Dead entries go first: a freed subscriber's address may come back as a new object.
    auto deadOrSame = [updatable](const Entry& e) { return !e.alive() || e.updatable == updatable; };
    std::erase_if(other, deadOrSame);
    std::erase_if(queue, deadOrSame);
    queue.push_back(MakeEntry(updatable));
}

void CoreSceneManager::SubscribeForUpdate(IUpdatable* updatable) {
    if (!updatable) return;
    Enqueue(_toAdd, _toRemove, updatable);
}

void CoreSceneManager::UnsubscribeForUpdate(IUpdatable* updatable) {
    if (!updatable) return;
    Enqueue(_toRemove, _toAdd, updatable);
}

bool CoreSceneManager::IsSubscribed(const IUpdatable* updatable) const {
    return std::any_of(_subscribedUpdatables.begin(), _subscribedUpdatables.end(),
                       [updatable](const Entry& e) { return e.alive() && e.updatable == updatable; });
}

void CoreSceneManager::ApplyQueues() {
    std::erase_if(_subscribedUpdatables, [this](const Entry& e) {
        if (e.alive()) return false;
        _subscribedSet.erase(e.updatable);
        return true;
    });
    for (const Entry& e : _toAdd) {
        if (!e.alive()) continue;
        if (_subscribedSet.insert(e.updatable).second) _subscribedUpdatables.push_back(e);
    }
    for (const Entry& e : _toRemove) {
        if (_subscribedSet.erase(e.updatable) == 0) continue;
        std::erase_if(_subscribedUpdatables, [&e](const Entry& s) { return s.updatable == e.updatable; });
    }
    _toRemove.clear();
    _toAdd.clear();
}

void CoreSceneManager::GameUpdate(float deltaTime) {
    ApplyQueues();
    // Requests made while walking only fill the queues, so the list stays as it is.
    for (size_t i = 0; i < _subscribedUpdatables.size(); ++i) {
        const Entry& e = _subscribedUpdatables[i];
        if (e.alive()) e.updatable->GameUpdate(deltaTime);
    }
}

void CoreSceneManager::SetTimeScale(float time) {
    float scale = std::clamp(time, 0.0f, 1.0f);
    Engine::Time::SetTimeScale(scale);
    Engine::Time::SetFixedDeltaTime(scale > 0.0f ? 0.02f * time : 0.02f);
}

::Level* CoreSceneManager::Level() {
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
    Controls::Enabled = false;
    RunLevelStartSequence(The::Player);
}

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
    co_await Engine::NextFrame();
}

void CoreSceneManager::OnLevelStarted() {
    Controls::Enabled = true;
    GameTime::canProgressTime = true;
}

void CoreSceneManager::ResetForTests() {
    loadingObject = nullptr;
}
