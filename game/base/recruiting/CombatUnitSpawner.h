#pragma once

#include <cstdint>
#include <limits>

#include "game/base/buildings/BuildingComponent.h"

// The army-recruiting component of a barracks.
class CombatUnitSpawner : public BuildingComponent {
public:
    int32_t Priority() const override { return std::numeric_limits<int32_t>::max(); }
    // Filled in by its own issue.
    bool DoAction() override { return false; }
};
