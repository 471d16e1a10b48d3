/*
 * Turns marker objects or a grid over the bounds into a list of world-space slots and tracks which
 * animal transform stands in each. Awake fills the list, and FirstEmptySlot fills it again if it
 * finds it empty. AddVisual parents an animal and claims a slot, GetStoredVisual finds or releases
 * one, and the two GetNext methods report the pose the next AddVisual will use. Slot poses are
 * stored values, so moving this object later does not move them.
 */
#include "game/base/storages/AnimalStorageHolder.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/time/Tweens.h"

namespace Engine {

// Accepts exactly three JSON integers; a number written as 1.0 is a float to the JSON library and
// is rejected like a wrong count.
template <> struct FieldTraits<Vector3Int> {
    static void Read(const nlohmann::json& v, Vector3Int& out, LoadContext& ctx) {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number_integer() || !v[1].is_number_integer() ||
            !v[2].is_number_integer())
            ctx.Fail("expected [x, y, z] of integers");
        out = {v[0].get<int>(), v[1].get<int>(), v[2].get<int>()};
    }
};

} // namespace Engine

void AnimalStorageHolder::RegisterFields(Engine::TypeBinding<AnimalStorageHolder>& b) {
    b.Field("retrieveOrder", &AnimalStorageHolder::retrieveOrder)
        .Field("storageGridResolution", &AnimalStorageHolder::storageGridResolution)
        .Field("randomizeRotations", &AnimalStorageHolder::randomizeRotations)
        .Field("storageBounds", &AnimalStorageHolder::storageBounds)
        .Field("customTransformsHolder", &AnimalStorageHolder::customTransformsHolder);
}

// The markers only give the slots; they leave the scene once read.
void AnimalStorageHolder::Awake() {
    // Has to run before the markers are destroyed, since their children supply the slot poses.
    CalculateSlots();
    if (Engine::Transform* markers = customTransformsHolder.Get()) world().Destroy(&markers->gameObject());
}

void AnimalStorageHolder::CalculateSlots() {
    _storageSlots.clear();
    const Engine::Vector3 origin = transform().position();
    const Engine::Quaternion turn = transform().rotation();
    if (Engine::Transform* markers = customTransformsHolder.Get()) {
        for (Engine::Transform* child : markers->children()) {
            const Engine::Vector3 local = markers->localPosition() + child->localPosition();
            _storageSlots.push_back(
                {origin + turn * local, markers->localRotation() * child->localRotation(), {}});
        }
        // An assigned marker object rules out the grid, even if it has no children and leaves the
        // list empty.
        return;
    }
    const Engine::Vector3Int r = storageGridResolution;
    const Engine::Vector3 min = storageBounds.min();
    const Engine::Vector3 size = storageBounds.size();
    const Engine::Vector3 scale = transform().localScale();
    // Spreads `count` slots from edge to edge: an extent of 2 with 3 slots gives steps of 1, at
    // offsets 0, 1 and 2. A single slot divides by 1 instead of 0 and stands at the minimum edge.
    const auto step = [](float extent, int count) { return extent / static_cast<float>(std::max(count - 1, 1)); };
    // The nesting sets the fill order: x runs fastest, then z, then y, so a layer fills before the
    // next one up. With a resolution of (3, 2, 2), the slot at x=1, y=1, z=0 has index 1 + 3 * (0
    // + 2 * 1) = 7.
    for (int y = 0; y < r.y; ++y) {
        for (int z = 0; z < r.z; ++z) {
            for (int x = 0; x < r.x; ++x) {
                const Engine::Vector3 local(min.x + step(size.x, r.x) * static_cast<float>(x),
                                            min.y + step(size.y, r.y) * static_cast<float>(y),
                                            min.z + step(size.z, r.z) * static_cast<float>(z));
                const Engine::Vector3 turned = turn * local;
                const Engine::Vector3 scaled(turned.x * scale.x, turned.y * scale.y, turned.z * scale.z);
                // A random rotation is drawn once per slot and kept, so GetNextRotation and a
                // following AddVisual agree on it.
                _storageSlots.push_back({origin + scaled,
                                         randomizeRotations ? Engine::Random::rotation()
                                                            : Engine::Quaternion::identity(),
                                         {}});
            }
        }
    }
}

// The returned pointer goes into the vector, so it is valid only until the list grows or is
// rebuilt.
AnimalStorageHolder::AnimalStorageSlot* AnimalStorageHolder::FirstEmptySlot() {
    if (_storageSlots.empty()) CalculateSlots();
    for (AnimalStorageSlot& slot : _storageSlots)
        if (!slot.storedTr) return &slot;
    return nullptr;
}

// Every slot taken: the extra animal stands at the last spot.
void AnimalStorageHolder::AddVisual(Engine::Transform* visual, bool instantPlacement) {
    if (!visual) return;
    AnimalStorageSlot* slot = FirstEmptySlot();
    if (!slot) {
        if (_storageSlots.empty()) return;
        const AnimalStorageSlot last = _storageSlots.back();
        _storageSlots.push_back({last.position, last.rotation, {}});
        // Taken after the push_back, which may move the elements. The added slot stays in the
        // list: with 4 slots full, a fifth animal creates index 4 at the position of index 3.
        slot = &_storageSlots.back();
    }
    visual->SetParent(&transform(), !instantPlacement);
    if (instantPlacement) {
        visual->SetPosition(slot->position);
        visual->SetLocalRotation(slot->rotation);
    }
    // The slot is claimed even when the pose was not set above, so an animal still on its way
    // already blocks it for others.
    slot->storedTr = visual;
}

// Without removal this is a pure lookup, so repeated calls return the same animal until the slots
// change. Null means that nothing is stored.
Engine::Transform* AnimalStorageHolder::GetStoredVisual(bool removeFromStorage) {
    if (transform().childCount() == 0) return nullptr;
    AnimalStorageSlot* found = nullptr;
    if (retrieveOrder == Type::FromEnd) {
        for (auto it = _storageSlots.rbegin(); it != _storageSlots.rend() && !found; ++it)
            if (it->storedTr) found = &*it;
    } else {
        for (auto it = _storageSlots.begin(); it != _storageSlots.end() && !found; ++it)
            if (it->storedTr) found = &*it;
    }
    if (!found) return nullptr;
    Engine::Transform* animal = found->storedTr.Get();
    if (removeFromStorage) {
        found->storedTr.Reset();
        // Stops tweens on the animal before it is handed over, so that none of them keeps moving
        // it under its new owner.
        Engine::Tweens::Kill(animal);
        animal->SetParent(nullptr, true);
    }
    return animal;
}

// When all slots are taken this gives the last slot's position, matching the extra slot AddVisual
// would create; with no slots at all it gives the holder's own.
Engine::Vector3 AnimalStorageHolder::GetNextPosition() {
    AnimalStorageSlot* slot = FirstEmptySlot();
    if (slot) return slot->position;
    return _storageSlots.empty() ? transform().position() : _storageSlots.back().position;
}

Engine::Quaternion AnimalStorageHolder::GetNextRotation() {
    AnimalStorageSlot* slot = FirstEmptySlot();
    if (slot) return slot->rotation;
    return _storageSlots.empty() ? Engine::Quaternion::identity() : _storageSlots.back().rotation;
}
