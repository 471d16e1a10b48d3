#pragma once

#include "game/base/resources/Resource.h"

#include <array>
#include <cstdint>

// The two battle teams' bone and gold counters, restarted at every battle start.
class InstanceInventory {
public:
    struct Resources {
        int32_t bone = 0;
        int32_t gold = 0;
    };

    // Indexed by team id.
    static std::array<Resources, 2> teamResources;

    static void Init();
    // Only bones and gold count; a take larger than the stock, or an unknown team, does nothing.
    static void AddResource(int32_t team, Resource::Type type, int32_t amount);
    // A negative amount is ignored.
    static void RemoveResource(int32_t team, Resource::Type type, int32_t amount);
    // -1 for a type without a counter or an unknown team.
    static int32_t GetResourceCount(int32_t team, Resource::Type type);
    static bool HasResource(int32_t team, Resource::Type type) { return GetResourceCount(team, type) > 0; }
    static bool HasEnough(int32_t team, Resource::Type type, int32_t amount) {
        return GetResourceCount(team, type) >= amount;
    }

    static void ResetForTests() { Init(); }

private:
    static int32_t* Counter(int32_t team, Resource::Type type);
};
