/*
 * Looks up what a building's level step costs and demands. The unlock check and the scaled costs
 * both go through the clamped lookup, so both throw on an empty table.
 */
#include "game/foundation/data/BuildingUpgradeData.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "game/foundation/core/Extensions.h"
#include "game/foundation/data/GameUtils.h"


const BuildingLevelRequirement& BuildingUpgradeData::GetLevelRequirement(int32_t index) const {
    if (levelRequirements.empty()) throw std::out_of_range("BuildingUpgradeData has no level requirements");
    // Tested before the cast below, where -1 would turn into a huge size_t and select the last
    // entry.
    if (index < 0) return levelRequirements.front();
    if (static_cast<size_t>(index) >= levelRequirements.size()) return levelRequirements.back();
    return levelRequirements[static_cast<size_t>(index)];
}

bool BuildingUpgradeData::IsConditionMet(int32_t buildingLevel) const {
    for (const UnlockCondition& condition : GetLevelRequirement(buildingLevel).upgradeUnlockConditions) {
        if (!condition.IsConditionMet()) return false;
    }
    // An empty condition list counts as met.
    return true;
}

std::vector<Resource> BuildingUpgradeData::GetResourceRequirement(int32_t index) const {
    const float multiplier = GameUtils::GetCurrentResourceRequirementMultiplier();
    std::vector<Resource> result;
    for (const Resource& authored : GetLevelRequirement(index).resourceRequirements) {
        // With a multiplier of 1.5, an authored 50 becomes 75.
        result.push_back({authored.type, Extensions::RoundOffToInt(multiplier * static_cast<float>(authored.amount), 5)});
    }
    return result;
}
