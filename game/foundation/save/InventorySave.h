#pragma once

#include "game/base/resources/Resource.h"

#include <cstdint>

// The wallet: one counter per inventory resource. Every change raises
// GameEvents::OnResourceAmountChangedBy.
class InventorySave {
public:
    int32_t gold = 0;
    int32_t bone = 0;
    int32_t wood = 0;
    int32_t stone = 0;
    int32_t pumpkin = 0;
    int32_t mushroom = 0;
    int32_t fireSkull = 0;
    int32_t chickenRoast = 0;

    // -1 for a type without a counter (Unset, the animals).
    int GetResourceCount(Resource::Type type) const;
    bool HasResource(Resource::Type type) const { return GetResourceCount(type) > 0; }
    bool HasEnough(Resource::Type type, int amount) const { return GetResourceCount(type) >= amount; }
    // Not clamped: callers never take more than the counter holds.
    void AddResource(Resource::Type type, int amount);
    // A negative amount does nothing.
    void RemoveResource(Resource::Type type, int amount);

    template <class Self, class Visitor> static void Members(Self& self, Visitor& visit) {
        visit("bone", self.bone);
        visit("chickenRoast", self.chickenRoast);
        visit("fireSkull", self.fireSkull);
        visit("gold", self.gold);
        visit("mushroom", self.mushroom);
        visit("pumpkin", self.pumpkin);
        visit("stone", self.stone);
        visit("wood", self.wood);
    }

private:
    // The counter of `type`, or null.
    template <class Self> static auto* Counter(Self& self, Resource::Type type);
};
