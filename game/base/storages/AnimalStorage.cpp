/*
 * Keeps stored animals both as a count and as models in a holder. Load rebuilds the models from
 * the saved count, TryToCollect passes them to a picker one at a time, and RemoveVisual and
 * ClearStorage destroy them. Passing false to GetStoredVisual looks at an animal and true takes it
 * out, so a model taken for collection must be matched by a Remove on the count.
 */
#include "game/base/storages/AnimalStorage.h"

#include <vector>

#include "engine/scene/World.h"
#include "game/ai/AIAnimal.h"
#include "game/base/character/Player.h"
#include "game/base/resources/BaseLookups.h"
#include "game/base/resources/IPickable.h"
#include "game/base/resources/IStorable.h"
#include "game/base/resources/Picker.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/core/The.h"

namespace {

Picker* FindPicker(Engine::Transform* collector) {
    // The player's picker wins whenever there is one, whoever the collector is; the collector's
    // parents are searched only as a fallback.
    if (The::Player) {
        if (PlayerCharacter* character = The::Player->GetCharacter()) {
            if (Picker* picker = character->GetCharacterComponent<Picker>()) return picker;
        }
    }
    return collector ? collector->GetComponentInParent<Picker>() : nullptr;
}

} // namespace

void AnimalStorage::RegisterFields(Engine::TypeBinding<AnimalStorage>& b) {
    auto base = b.As<Storage>();
    Storage::RegisterFields(base);
    b.Field("storageHolder", &AnimalStorage::storageHolder);
}

int AnimalStorage::AnimalKind() const {
    // As a plain int the kind can be compared with what a picker reports as its carried type.
    return static_cast<int>(AIAnimal::GetAnimalTypeByResourceType(storageType));
}

// A tampered count would make that many animals: it is kept within the capacity.
void AnimalStorage::Load() {
    storage = LoadedCount(capacity);
    // Without a holder the count is still loaded; only the models are left out.
    if (!storageHolder) return;
    for (int32_t i = 0; i < storage; ++i) CreateStoredAnimal();
}

void AnimalStorage::CreateStoredAnimal() {
    const AIAnimal::Type kind = AIAnimal::GetAnimalTypeByResourceType(storageType);
    if (kind == AIAnimal::Type::Invalid) return;
    const GameResourcesData* central = BaseLookups::CentralData();
    if (!central || !central->animals || !central->animals->animalPrefab) return;
    Engine::GameObject* animal = world().Instantiate(*central->animals->animalPrefab);
    // The kind is set before OnStore and before the holder places the model, so both work on an
    // animal that already has its type.
    if (auto* ai = animal->GetComponent<AIAnimal>()) ai->Init(kind);
    if (auto* storable = animal->GetComponent<IStorable>()) {
        storable->OnStore();
    } else if (auto* ai = animal->GetComponent<AIAnimal>()) {
        ai->OnStore();
    }
    storageHolder->AddVisual(&animal->transform(), true);
}

// Only animals really handed over leave the count, and only onto a stack of the same kind.
bool AnimalStorage::TryToCollect(Engine::Transform* collector) {
    if (!Storage::TryToCollect(collector)) return false;
    Picker* picker = FindPicker(collector);
    if (!picker) return false;
    // A stack holds one kind, so a mismatch is refused before any animal leaves the holder.
    if (picker->IsCarrying() && picker->GetCarriedType() != AnimalKind()) return false;
    AnimalStorageHolder* holder = storageHolder.Get();
    // Copied because Remove lowers the count inside the loop. Testing against the live count would
    // stop early: with 4 animals, only 2 would be handed over.
    const int32_t units = storage;
    for (int32_t i = 0; i < units && holder; ++i) {
        if (picker->IsFull()) break;
        // Looks before taking: an animal that cannot be picked up ends the loop and stays in the
        // holder.
        Engine::Transform* visual = holder->GetStoredVisual(false);
        auto* pickable = visual ? visual->GetComponent<IPickable>() : nullptr;
        if (!pickable) break;
        holder->GetStoredVisual(true);
        picker->Pickup(pickable);
        Remove(1);
    }
    UpdateFullIndicator();
    return true;
}

Engine::Vector3 AnimalStorage::GetResourceTargetPos() const {
    // Position and rotation both come from the holder's next place, so an arriving animal lands
    // where it will stand; the base storage answers when there is no holder.
    if (AnimalStorageHolder* holder = storageHolder.Get()) return holder->GetNextPosition();
    return Storage::GetResourceTargetPos();
}

Engine::Quaternion AnimalStorage::GetResourceTargetRot() const {
    if (AnimalStorageHolder* holder = storageHolder.Get()) return holder->GetNextRotation();
    return Storage::GetResourceTargetRot();
}

void AnimalStorage::ClearStorage() {
    Storage::ClearStorage();
    AnimalStorageHolder* holder = storageHolder.Get();
    if (!holder) return;
    while (Engine::Transform* animal = holder->GetStoredVisual(true)) world().Destroy(&animal->gameObject());
    // Clears whatever children the holder did not hand out. The list is copied first, since
    // destroying children may change it during the loop.
    for (Engine::Transform* child : std::vector<Engine::Transform*>(holder->transform().children()))
        world().Destroy(&child->gameObject());
}

void AnimalStorage::AddVisual(Engine::Transform* visual, bool instantPlacement) {
    if (AnimalStorageHolder* holder = storageHolder.Get()) holder->AddVisual(visual, instantPlacement);
}

// Stops early when the holder has no animal left to burn.
void AnimalStorage::RemoveVisual(int32_t amount) {
    AnimalStorageHolder* holder = storageHolder.Get();
    if (!holder) return;
    for (int32_t i = 0; i < amount; ++i) {
        Engine::Transform* animal = holder->GetStoredVisual(true);
        if (!animal) return;
        // OnConsume has to run while the animal still exists; PickupObject, for one, ends its
        // tweens there.
        if (auto* pickable = animal->GetComponent<IPickable>()) {
            pickable->OnConsume();
        } else if (auto* ai = animal->GetComponent<AIAnimal>()) {
            ai->OnConsume();
        }
        world().Destroy(&animal->gameObject());
    }
}
