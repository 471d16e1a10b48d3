#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/time/Routine.h"
#include "game/foundation/core/IUpdatable.h"

#include <memory>
#include <unordered_map>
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
    // Where an object's pending request stands.
    struct Pending {
        bool add = false;
        size_t index = 0;
    };
    static Entry MakeEntry(IUpdatable* updatable);
    void Enqueue(IUpdatable* updatable, bool add);
    void ApplyQueues();
    // Leaves an empty entry in the ticked list; the list closes up once half of it is empty.
    void Drop(size_t slot);
    void Compact();
    void RunLevelStartSequence(Engine::Ref<::Player> player);

    // Ticked in this order. Each costs O(1) to add, find or drop, so many units coming or going in
    // one frame stay linear.
    std::vector<Entry> _subscribedUpdatables;
    std::unordered_map<const IUpdatable*, size_t> _subscribedSlots;
    size_t _droppedSlots = 0;
    // Requests since the last tick; a later request of the same object empties its earlier entry.
    std::vector<Entry> _toAdd;
    std::vector<Entry> _toRemove;
    std::unordered_map<const IUpdatable*, Pending> _pending;
    Engine::Ref<::Level> _level;
};
