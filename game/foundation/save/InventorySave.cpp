/*
 * Reads and changes the resource counts of the inventory. Counter maps a type to its member and
 * the other methods go through it, so a type without a member reads as -1 and ignores changes.
 * RemoveResource is AddResource with the sign turned, so both share the saturation and the change
 * event.
 */
#include "game/foundation/save/InventorySave.h"

#include "game/foundation/core/GameEvents.h"

#include <algorithm>
#include <limits>

// Templated on Self so that const and non-const callers share one switch and get a matching
// pointer.
template <class Self> auto* InventorySave::Counter(Self& self, Resource::Type type) {
    using Pointer = decltype(&self.gold);
    switch (type) {
    case Resource::Type::Gold:
        return &self.gold;
    case Resource::Type::Bone:
        return &self.bone;
    case Resource::Type::Wood:
        return &self.wood;
    case Resource::Type::Stone:
        return &self.stone;
    case Resource::Type::Pumpkin:
        return &self.pumpkin;
    case Resource::Type::Mushroom:
        return &self.mushroom;
    case Resource::Type::Flames:
        return &self.fireSkull;
    case Resource::Type::Roast:
        return &self.chickenRoast;
    default:
        // Typed, because a bare nullptr would clash with the other returns when `auto*` is
        // deduced.
        return Pointer{nullptr};
    }
}

int InventorySave::GetResourceCount(Resource::Type type) const {
    const int32_t* counter = Counter(*this, type);
    return counter != nullptr ? *counter : -1;
}

void InventorySave::AddResource(Resource::Type type, int amount) {
    // Taking from an empty counter changes nothing and raises no event.
    if (amount < 0 && GetResourceCount(type) <= 0) return;
    int32_t* counter = Counter(*this, type);
    if (counter == nullptr) return;
    // Saturates instead of wrapping round into a negative wallet.
    int64_t sum = static_cast<int64_t>(*counter) + amount;
    *counter = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    GameEvents::OnResourceAmountChangedBy.Invoke(type, amount);
}

void InventorySave::RemoveResource(Resource::Type type, int amount) {
    // A negative amount is ignored, so a removal cannot add.
    if (amount >= 0) AddResource(type, -amount);
}
