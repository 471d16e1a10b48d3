/*
 * Shows a stock by switching the first children of a transform on and the rest off, and derives
 * start and landing poses from that row. The border between shown and hidden children is the state
 * the lookups read, so UpdateVisual must run after each change of the count.
 */
#include "game/base/storages/ResourceStorageHolder.h"

#include <algorithm>

void ResourceStorageHolder::RegisterFields(Engine::TypeBinding<ResourceStorageHolder>& b) {
    b.Field("visualsHolder", &ResourceStorageHolder::visualsHolder);
}

// Without an assigned holder, the children of this object itself are the visuals.
Engine::Transform* ResourceStorageHolder::Holder() const {
    return visualsHolder ? visualsHolder.Get() : &transform();
}

void ResourceStorageHolder::UpdateVisual(int32_t stored) {
    Engine::Transform* holder = Holder();
    const size_t count = holder->childCount();
    // With 3 stored and 5 children, children 0 to 2 are shown. The signed 64-bit comparison keeps
    // a negative count from turning into a huge unsigned one.
    for (size_t i = 0; i < count; ++i)
        holder->GetChild(i)->gameObject().SetActive(static_cast<int64_t>(i) < stored);
    _allOccupied = stored >= static_cast<int64_t>(count);
}

// Null when every child is shown; the caller then falls back as each placement says.
Engine::Transform* ResourceStorageHolder::NextTarget() const {
    Engine::Transform* holder = Holder();
    const size_t count = holder->childCount();
    for (size_t p = 0; p < count; ++p) {
        if (holder->GetChild(p)->gameObject().activeSelf()) continue;
        // The reservation includes the unit that is asking, hence the minus 1: with 3 shown and 2
        // reserved, p is 3 and the result is child 4. The minimum below keeps large reservations
        // on the last child.
        const size_t ahead = static_cast<size_t>(std::max(0, _reserved - 1));
        return holder->GetChild(std::min(p + ahead, count - 1));
    }
    return nullptr;
}

Engine::Vector3 ResourceStorageHolder::GetNextPosition() const {
    // A full row has no free child to aim at, so the unit lands on this object. A holder without
    // children counts as full after the first update.
    if (_allOccupied) return transform().position();
    Engine::Transform* target = NextTarget();
    return target ? target->position() : Holder()->position();
}

Engine::Quaternion ResourceStorageHolder::GetNextRotation() const {
    Engine::Transform* holder = Holder();
    if (_allOccupied)
        return holder->childCount() > 0 ? holder->GetChild(0)->rotation() : Engine::Quaternion::identity();
    Engine::Transform* target = NextTarget();
    return target ? target->rotation() : holder->rotation();
}

// Looks for the first hidden child and returns the shown one before it. Without such a border it
// returns null, and the callers use the holder's own pose.
Engine::Transform* ResourceStorageHolder::LastShown() const {
    Engine::Transform* holder = Holder();
    for (size_t i = 0; i < holder->childCount(); ++i) {
        if (holder->GetChild(i)->gameObject().activeSelf()) continue;
        if (i > 0 && holder->GetChild(i - 1)->gameObject().activeSelf()) return holder->GetChild(i - 1);
        return nullptr;
    }
    return nullptr;
}

Engine::Vector3 ResourceStorageHolder::GetLastPosition() const {
    Engine::Transform* shown = LastShown();
    return shown ? shown->position() : Holder()->position();
}

Engine::Quaternion ResourceStorageHolder::GetLastRotation() const {
    Engine::Transform* shown = LastShown();
    return shown ? shown->rotation() : Holder()->rotation();
}
