/*
 * Keeps a counted stock in step with its row of visuals and with the units still flying towards
 * it. Landed units are in `storage` and announced ones in `_incoming`; their sum decides what is
 * saved and whether more fits. Changes to the landed count go through the base class first and
 * then refresh the holder. Collecting takes a unit out at once, while the inventory is credited
 * from a callback of the flying copy.
 */
#include "game/base/storages/ResourceStorage.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/time/Tweens.h"
#include "game/base/resources/ResourceVisual.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/save/SaveController.h"

void ResourceStorage::RegisterFields(Engine::TypeBinding<ResourceStorage>& b) {
    auto base = b.As<Storage>();
    Storage::RegisterFields(base);
    b.Field("storageHolder", &ResourceStorage::storageHolder).Field("collectSfx", &ResourceStorage::collectSfx);
}

void ResourceStorage::Load() {
    Storage::Load();
    UpdateVisuals();
}

// Moves units from announced to landed: with 5 stored and 2 incoming, Add(1) gives 6 and 1, and
// the total stays 7. Units that were never announced leave the incoming count at 0 instead of
// below it.
void ResourceStorage::Add(int32_t amount) {
    Storage::Add(amount);
    SetIncoming(std::max(0, _incoming - amount));
    UpdateVisuals();
}

// Announced units take up room too: at capacity 20 with 18 landed and 1 incoming, one more is
// accepted and the next is refused.
bool ResourceStorage::CanAddToStorage() const {
    return storage + _incoming < capacity;
}

void ResourceStorage::Remove(int32_t amount) {
    Storage::Remove(amount);
    UpdateVisuals();
}

void ResourceStorage::AddToIncoming(int32_t amount) {
    SetIncoming(_incoming + amount);
}

// The one place that writes `_incoming`, so the holder's reserved spots cannot drift from it.
void ResourceStorage::SetIncoming(int32_t value) {
    _incoming = value;
    if (ResourceStorageHolder* holder = storageHolder.Get()) holder->SetReservedSpots(_incoming);
}

void ResourceStorage::UpdateVisuals() {
    if (ResourceStorageHolder* holder = storageHolder.Get()) holder->UpdateVisual(storage);
}

bool ResourceStorage::TryToCollect(Engine::Transform* collector) {
    if (!Storage::TryToCollect(collector)) return false;
    // The base call only checks timing and stock; the unit is taken here. It also precedes the
    // holder lookup below, so the start pose is read from the row as it stands after the removal.
    Remove(1);
    _amountCollected += 1;
    RestartCollectedDisplay();
    UpdateFullIndicator();

    ResourceStorageHolder* holder = storageHolder.Get();
    const Engine::Vector3 from = holder ? holder->GetLastPosition() : transform().position();
    const Engine::Quaternion rotation = holder ? holder->GetLastRotation() : transform().rotation();
    const Resource::Type type = storageType;
    Engine::TemplateRef prefab;
    Engine::Transform* visual = ResourceVisual::GetVisual(type, true, prefab);
    // A type without a display still pays the unit.
    if (!visual) {
        SaveController::Inventory().AddResource(type, 1);
        return true;
    }
    visual->SetPosition(from);
    visual->SetRotation(rotation);
    if (collectSfx) collectSfx->Play3D(from);
    // The callbacks hold the copy through a Ref and the type and prefab by value, and do not
    // capture `this`, so they do not need the storage when they run.
    Engine::Ref<Engine::GameObject> copy(&visual->gameObject());
    ResourceVisual::JumpToMoving(
        visual, from, collector, true, false, 0.0f, 2.0f,
        [type](Engine::Transform*) { SaveController::Inventory().AddResource(type, 1); },
        [prefab, copy] { PoolManager::ReturnObjectToPool(prefab, copy.Get(), 0.0f); });
    return true;
}

void ResourceStorage::OnTriggerEnter(Engine::Collider& other) {
    Storage::OnTriggerEnter(other);
    if (storage <= 0) return;
    // Ends a pulse already running, so a second collider entering does not stack another pair of
    // tweens.
    StopPulse();
    Engine::Transform& t = transform();
    Engine::Tweens::ScaleX(t, 1.05f, 0.15f).SetLoops(-1, Engine::LoopType::Yoyo).SetTarget(&t);
    Engine::Tweens::ScaleZ(t, 1.05f, 0.15f).SetLoops(-1, Engine::LoopType::Yoyo).SetTarget(&t);
}

void ResourceStorage::OnTriggerExit(Engine::Collider& other) {
    Storage::OnTriggerExit(other);
    StopPulse();
}

// Finds the pulse by its target, which is why both scale tweens set this transform as theirs. The
// resting scale is taken to be one.
void ResourceStorage::StopPulse() {
    Engine::Tweens::Kill(&transform());
    transform().SetLocalScale(Engine::Vector3::one());
}

// With a holder assigned, its spots decide the landing point and `resourceFlyTarget` is not
// consulted.
Engine::Vector3 ResourceStorage::GetResourceTargetPos() const {
    if (ResourceStorageHolder* holder = storageHolder.Get()) return holder->GetNextPosition();
    return Storage::GetResourceTargetPos();
}

Engine::Quaternion ResourceStorage::GetResourceTargetRot() const {
    if (ResourceStorageHolder* holder = storageHolder.Get()) return holder->GetNextRotation();
    return Storage::GetResourceTargetRot();
}

void ResourceStorage::ClearStorage() {
    Storage::ClearStorage();
    UpdateVisuals();
}
