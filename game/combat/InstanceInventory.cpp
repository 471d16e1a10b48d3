/*
 * Keeps the battle's resource counts in one static array shared by all callers. Adding and
 * removing both go through AddResource, which finds the slot with Counter, checks the new total
 * and then announces it.
 */
#include "game/combat/InstanceInventory.h"

#include "game/foundation/core/GameEvents.h"

#include <limits>

std::array<InstanceInventory::Resources, 2> InstanceInventory::teamResources{};

void InstanceInventory::Init() {
    teamResources = {};
}

int32_t* InstanceInventory::Counter(int32_t team, Resource::Type type) {
    if (team < 0 || team >= static_cast<int32_t>(teamResources.size())) return nullptr;
    Resources& resources = teamResources[static_cast<size_t>(team)];
    if (type == Resource::Type::Bone) return &resources.bone;
    if (type == Resource::Type::Gold) return &resources.gold;
    return nullptr;
}

void InstanceInventory::AddResource(int32_t team, Resource::Type type, int32_t amount) {
    int32_t* counter = Counter(team, type);
    if (!counter) return;
    // Summed in 64 bits, so 2147483647 plus 1 is seen as too large and dropped instead of
    // wrapping.
    const int64_t result = static_cast<int64_t>(*counter) + amount;
    if (result < 0 || result > std::numeric_limits<int32_t>::max()) return;
    *counter = static_cast<int32_t>(result);
    // Listeners hear of team 0 alone and get the signed change: removing 5 sends -5.
    if (team == 0) GameEvents::OnResourceAmountChangedBy.Invoke(type, amount);
}

void InstanceInventory::RemoveResource(int32_t team, Resource::Type type, int32_t amount) {
    if (amount < 0) return;
    AddResource(team, type, -amount);
}

int32_t InstanceInventory::GetResourceCount(int32_t team, Resource::Type type) {
    const int32_t* counter = Counter(team, type);
    // Because of the -1, HasEnough is false for an unknown team even when the amount is 0.
    return counter ? *counter : -1;
}
