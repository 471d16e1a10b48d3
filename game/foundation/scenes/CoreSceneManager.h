#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/time/Routine.h"
#include "game/foundation/core/IUpdatable.h"

#include <memory>
#include <unordered_set>
#include <vector>

class Level;
class Player;
class SceneLoadingCanvas;

// Base of the one manager component of every scene: prepares the scene, ticks the update set and
// is the only writer of the engine's time scale.
class CoreSceneManager : public Engine::Component {
public:
    // Runs before every other object of its scene wakes, so `The` is filled before anyone uses it.
    static constexpr int ExecutionOrder = -10000;

    // Template of the loading overlay.
    Engine::TemplateRef loadingPrefab;
    // The one overlay of the whole run.
    static Engine::Ref<SceneLoadingCanvas> loadingObject;

    // Each derived manager's own RegisterFields calls this one with its binding.
    template <class T> static void RegisterFields(Engine::TypeBinding<T>& b) {
        b.Field("loadingPrefab", &CoreSceneManager::loadingPrefab);
    }

    // Both take effect at the next tick; the last request before it wins.
    void SubscribeForUpdate(IUpdatable* updatable);
    void UnsubscribeForUpdate(IUpdatable* updatable);

    ::Level* Level();

    virtual void Init() = 0;
    virtual void GameUpdate(float deltaTime);
    virtual void SetTimeScale(float time);

    SceneLoadingCanvas* GetLoadingObject();
    bool IsSubscribed(const IUpdatable* updatable) const;

    static void ResetForTests();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

    virtual void LevelStartSequence();
    virtual Engine::Routine StartLevel();
    virtual void OnLevelStarted();
    virtual void ShowLoading();
    virtual void HideLoading();

private:
    // A destroyed component reads as dead here instead of being ticked after its memory is gone.
    struct Entry {
        IUpdatable* updatable = nullptr;
        std::shared_ptr<Engine::ObjectHandle> handle;
        bool alive() const { return !handle || handle->alive; }
    };
    static Entry MakeEntry(IUpdatable* updatable);
    static void Enqueue(std::vector<Entry>& queue, std::vector<Entry>& other, IUpdatable* updatable);
    void ApplyQueues();
    void RunLevelStartSequence(Engine::Ref<::Player> player);

    std::vector<Entry> _subscribedUpdatables;
    std::unordered_set<const IUpdatable*> _subscribedSet;
    std::vector<Entry> _toAdd;
    std::vector<Entry> _toRemove;
    Engine::Ref<::Level> _level;
};
