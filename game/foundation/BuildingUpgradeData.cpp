/*
 * Looks up what a building level demands: its unlock conditions and its resource costs. Both
 * queries go through the same clamped lookup, so an index outside the list uses the nearest end.
 * Costs are scaled by the current multiplier and rounded to steps of 5.
 */
#include "game/foundation/BuildingUpgradeData.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "game/foundation/GameUtils.h"

namespace {

// Remainders below half an interval go down, the others up; negative numbers keep q * interval.
int32_t RoundOff(int32_t number, int32_t interval) {
    const int32_t q = number / interval;
    const int32_t r = number - q * interval;
    // Half of 5 is 2 in integer division, so 11 becomes 10 while 12 becomes 15.
    return r < interval / 2 ? q * interval : q * interval + interval;
}

int32_t RoundOffToInt(float floatingNumber, int32_t interval) {
    const double rounded = std::nearbyint(static_cast<double>(floatingNumber));
    // The negated test also rejects NaN, and the upper limit leaves room for rounding up by one
    // interval.
    if (!(rounded >= std::numeric_limits<int32_t>::min() &&
          rounded <= std::numeric_limits<int32_t>::max() - interval)) {
        throw std::out_of_range("resource amount out of range");
    }
    return RoundOff(static_cast<int32_t>(rounded), interval);
}

} // namespace

const BuildingLevelRequirement& BuildingUpgradeData::GetLevelRequirement(int32_t index) const {
    // Without this check front and back would be undefined on an empty list.
    if (levelRequirements.empty()) throw std::out_of_range("BuildingUpgradeData has no level requirements");
    if (index < 0) return levelRequirements.front();
    if (static_cast<size_t>(index) >= levelRequirements.size()) return levelRequirements.back();
    return levelRequirements[static_cast<size_t>(index)];
}

bool BuildingUpgradeData::IsConditionMet(int32_t buildingLevel) const {
    // A level without conditions counts as met.
    for (const UnlockCondition& condition : GetLevelRequirement(buildingLevel).upgradeUnlockConditions) {
        if (!condition.IsConditionMet()) return false;
    }
    return true;
}

std::vector<Resource> BuildingUpgradeData::GetResourceRequirement(int32_t index) const {
    const float multiplier = GameUtils::GetCurrentResourceRequirementMultiplier();
    std::vector<Resource> result;
    for (const Resource& authored : GetLevelRequirement(index).resourceRequirements) {
        // With a multiplier of 1.5, an amount of 15 gives 22.5, which rounds to the even 22 in the
        // default mode and then to 25.
        result.push_back({authored.type, RoundOffToInt(multiplier * static_cast<float>(authored.amount), 5)});
    }
    return result;
}
