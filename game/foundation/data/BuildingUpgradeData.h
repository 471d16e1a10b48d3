#pragma once

#include <cstdint>
#include <vector>

#include "game/base/resources/Resource.h"
#include "game/base/buildings/UnlockCondition.h"

// What one level step of a building asks for.
struct BuildingLevelRequirement {
    std::vector<Resource> resourceRequirements;
    std::vector<UnlockCondition> upgradeUnlockConditions;
};

// The requirements of an upgradable building, one entry per level step (at least one).
struct BuildingUpgradeData {
    std::vector<BuildingLevelRequirement> levelRequirements;

    // Clamped into the table: below 0 the first entry, past the end the last.
    const BuildingLevelRequirement& GetLevelRequirement(int32_t index) const;
    bool IsConditionMet(int32_t buildingLevel) const;
    // The authored amounts times the current cost multiplier, rounded to multiples of 5.
    std::vector<Resource> GetResourceRequirement(int32_t index) const;
};
