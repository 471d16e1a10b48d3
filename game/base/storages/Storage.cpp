/*
 * Implements the stock shared by the storage types: count, save record, unlock state and timed
 * collection. Init loads the count and then derives the indicator and the unlock state from it and
 * the condition. While a player collider is inside the trigger, Update calls TryToCollect each
 * frame; the base version only decides whether a unit is due, and an override does the actual
 * transfer. Collected units are summed up and shown as one text after a short pause.
 */
#include "game/base/storages/Storage.h"

#include <algorithm>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "game/foundation/data/DataFieldTraits.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/save/SaveController.h"
#include "game/progression/ObjectiveController.h"
#include "game/ui/WorldText.h"

void Storage::RegisterFields(Engine::TypeBinding<Storage>& b) {
    b.Field("elementIndex", &Storage::elementIndex)
        .Field("storageType", &Storage::storageType)
        .Field("fullIndicator", &Storage::fullIndicator)
        .Field("storage", &Storage::storage)
        .Field("resourceFlyTarget", &Storage::resourceFlyTarget)
        .Field("capacity", &Storage::capacity)
        .Field("unlockCondition", &Storage::unlockCondition);
}

void Storage::SaveObject() {
    StorageSave& entry = SaveController::Base().GetStorageSave(elementIndex);
    // Goes through the virtual count, so a derived storage can include units that have not landed
    // yet.
    entry.storage = GetStoredCount();
}

// The base loads building levels after storages wake, so a condition on a building level is only
// right from here on.
void Storage::Init() {
    // Comes first because the indicator below depends on the restored count.
    Load();
    _collider = GetComponent<Engine::Collider>();
    UpdateFullIndicator();
    EvaluateUnlock();
}

void Storage::Load() {
    storage = LoadedCount(INT32_MAX);
}

// A count outside what the storage may hold is corrected in the record too, so the next save
// cannot write it back even while the storage is hidden.
int32_t Storage::LoadedCount(int32_t maximum) {
    StorageSave& entry = SaveController::Base().GetStorageSave(elementIndex);
    const int32_t saved = entry.storage;
    // std::clamp needs its upper bound to be no lower than the lower one, so a negative maximum is
    // treated as 0. With a maximum of 10, a saved 14 becomes 10 and a saved -3 becomes 0.
    const int32_t count = std::clamp(saved, 0, std::max(0, maximum));
    if (count != saved) {
        entry.storage = count;
        Engine::Log::Warning("Storage", "Storage " + std::to_string(elementIndex) + " was saved with " +
                                            std::to_string(saved) + " units; loaded " + std::to_string(count) +
                                            ".");
    }
    return count;
}

// Does not check the capacity; callers ask CanAddToStorage first. The event goes out before the
// count changes, so its handlers still read 0.
void Storage::Add(int32_t amount) {
    if (storage == 0) onStorageEmptyStateChanged.Invoke(false);
    storage += amount;
    UpdateFullIndicator();
}

bool Storage::CanAddToStorage() const {
    return GetStoredCount() < capacity;
}

void Storage::Remove(int32_t amount) {
    // Removal is all or nothing: asking for 5 when 3 are stored changes nothing.
    if (storage - amount < 0) return;
    storage -= amount;
    UpdateFullIndicator();
    if (GetStoredCount() == 0) onStorageEmptyStateChanged.Invoke(true);
}

// The gate counts landed units only: a unit still flying in cannot be handed out yet.
bool Storage::TryToCollect(Engine::Transform* collector) {
    if (_collectBlocker || !_unlocked) return false;
    // The speedup scales the elapsed time, not the interval: at 0.04 per unit, the waits shrink to
    // about 0.033 and 0.028 after one and two units. The timer restarts from 0, so a long frame
    // still yields one unit at most.
    _resourceCollectTimer += Engine::Time::deltaTime() * _collectIntervalSpeedup;
    if (_resourceCollectTimer < _resourceCollectInterval) return false;
    _lastCollector = collector;
    _resourceCollectTimer = 0.0f;
    if (storage > 0) {
        _collectIntervalSpeedup *= 1.2f;
        return true;
    }
    _collectIntervalSpeedup = 1.0f;
    return false;
}

Engine::Vector3 Storage::GetResourceTargetPos() const {
    return resourceFlyTarget ? resourceFlyTarget->position() : transform().position();
}

Engine::Quaternion Storage::GetResourceTargetRot() const {
    return Engine::Quaternion::identity();
}

void Storage::ClearStorage() {
    storage = 0;
    UpdateFullIndicator();
}

// Lowering the capacity below the stock keeps the units; it only affects the indicator and further
// additions.
void Storage::SetCapacity(int32_t value) {
    capacity = value;
    UpdateFullIndicator();
}

void Storage::UpdateFullIndicator() {
    if (fullIndicator) fullIndicator->SetActive(IsFull());
}

void Storage::EvaluateUnlock() {
    _unlocked = unlockCondition.IsConditionMet();
}

void Storage::OnEnable() {
    // An objective may have started while this was disabled and not listening, so the condition is
    // checked again.
    EvaluateUnlock();
    if (_objectiveHandler == 0)
        _objectiveHandler = ObjectiveController::OnObjectiveStarted.Add([this] { EvaluateUnlock(); });
}

void Storage::OnDisable() {
    if (_objectiveHandler != 0) ObjectiveController::OnObjectiveStarted.Remove(_objectiveHandler);
    _objectiveHandler = 0;
}

void Storage::Update() {
    if (Engine::Transform* collector = _currentCollector.Get()) TryToCollect(collector);
    if (!_collectedNew) return;
    // Each collected unit resets this timer, so a quick series of five ends in a single "+5" once
    // 0.2 seconds pass without another.
    if (_collectedShowTimer < _collectedShowThreshold) {
        _collectedShowTimer += Engine::Time::deltaTime();
        return;
    }
    _collectedNew = false;
    _collectedShowTimer = 0.0f;
    ShowCollected();
}

void Storage::RestartCollectedDisplay() {
    _collectedNew = true;
    _collectedShowTimer = 0.0f;
}

void Storage::ShowCollected() {
    const Engine::Vector3 at =
        (_lastCollector ? _lastCollector->position() : transform().position()) + Engine::Vector3(0.0f, 2.0f, 0.0f);
    WorldText::Spawn("+" + std::to_string(_amountCollected) + "{0}", at, Engine::Color::white(),
                     storageType == Resource::Type::Gold ? 8.0f : 5.0f,
                     GameResources::GetResourceIconName(storageType), false);
    // Starts the next sum from zero, so units already shown are not counted again.
    _amountCollected = 0;
}

void Storage::OnTriggerEnter(Engine::Collider& other) {
    if (other.layer() == PlayerLayer) _currentCollector = &other.transform();
}

void Storage::OnTriggerExit(Engine::Collider& other) {
    if (other.layer() != PlayerLayer) return;
    // Leaving also drops the speedup, so the next visit starts at the slow rhythm.
    _currentCollector.Reset();
    _collectIntervalSpeedup = 1.0f;
}
