/*
 * Defines the base for storages that are saved by index and emptied by a player standing in their
 * trigger. Capacity checks, saving and the full indicator read the count through GetStoredCount,
 * so a subclass that counts differently overrides that one method. Init has to run before the
 * count and unlock state can be relied on.
 */
#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/base/buildings/ISaveObject.h"
#include "game/base/buildings/UnlockCondition.h"
#include "game/base/resources/Resource.h"

namespace Engine {
class Collider;
}

// A stock of one resource type kept at a building, saved by element index. The player standing in
// its trigger collects it one unit at a time at an accelerating rhythm.
class Storage : public Engine::Component, public ISaveObject {
public:
    static constexpr int PlayerLayer = 9;

    // True when the storage has just become empty, false when something lands in an empty one.
    Engine::Event<bool> onStorageEmptyStateChanged;
    // Key of the save record; two storages with the same index would read and write the same one.
    int32_t elementIndex = 0;
    Resource::Type storageType = Resource::Type::Unset;
    Engine::Ref<Engine::GameObject> fullIndicator;
    // Landed units only, which is what collection draws from; GetStoredCount may report more.
    int32_t storage = 0;
    Engine::Ref<Engine::Transform> resourceFlyTarget;
    int32_t capacity = 20;
    UnlockCondition unlockCondition;

    static void RegisterFields(Engine::TypeBinding<Storage>& b);

    // ISaveObject
    int32_t ElementIndex() const override { return elementIndex; }
    void SetElementIndex(int32_t index) override { elementIndex = index; }
    void SaveObject() override;

    void Init();
    // Replaces the count with the saved one and raises no empty-state event.
    virtual void Load();
    virtual void Add(int32_t amount);
    virtual bool CanAddToStorage() const;
    virtual void Remove(int32_t amount);
    // Must never leave out landed units, since SaveObject writes this value as the stock.
    virtual int32_t GetStoredCount() const { return storage; }
    // True means a unit is due, not that one was taken: the base leaves the count alone and the
    // override removes it.
    virtual bool TryToCollect(Engine::Transform* collector);
    virtual Engine::Vector3 GetResourceTargetPos() const;
    virtual Engine::Quaternion GetResourceTargetRot() const;
    virtual void ClearStorage();
    void DebugClearStorage() { ClearStorage(); }

    bool IsFull() const { return GetStoredCount() >= capacity; }
    void SetCapacity(int32_t value);
    int32_t GetCapacity() const { return capacity; }
    Resource::Type GetStorageType() const { return storageType; }
    // While blocked, the collect timer stands still too, so no waiting time builds up.
    void ToggleCollectBlocker(bool value) { _collectBlocker = value; }
    bool IsCollectBlocked() const { return _collectBlocker; }
    bool IsUnlocked() const { return _unlocked; }
    // Adds to the sum for the next text but does not start its timer; RestartCollectedDisplay does
    // that.
    void AddToCollected(int32_t amount) { _amountCollected += amount; }
    float CollectSpeedup() const { return _collectIntervalSpeedup; }
    Engine::Transform* CurrentCollector() const { return _currentCollector.Get(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

protected:
    void UpdateFullIndicator();
    // The count read from the base record, kept within what this storage may hold.
    int32_t LoadedCount(int32_t maximum);
    void RestartCollectedDisplay();
    void EvaluateUnlock();

    // Kept after the player leaves the trigger, so the delayed text can still appear above them.
    Engine::Ref<Engine::Transform> _lastCollector;
    Engine::Ref<Engine::Transform> _currentCollector;
    Engine::Ref<Engine::Collider> _collider;
    float _resourceCollectTimer = 0.0f;
    float _resourceCollectInterval = 0.04f;
    // Grows by a factor of 1.2 per collected unit and returns to 1 when the stock runs out or the
    // player leaves.
    float _collectIntervalSpeedup = 1.0f;
    bool _collectBlocker = false;
    bool _collectedNew = false;
    float _collectedShowTimer = 0.0f;
    float _collectedShowThreshold = 0.2f;
    int32_t _amountCollected = 0;
    // Cached result of the condition, renewed on Init, on enable and when an objective starts.
    bool _unlocked = false;

private:
    void ShowCollected();

    int _objectiveHandler = 0;
};
