/*
 * Picks one level's farm figures and returns a copy, with level 1 at index 0.
 */
#include "game/foundation/data/FarmData.h"

#include <algorithm>

FarmLevelInfo FarmData::GetFarmLevelInfo(int32_t level) const {
    // An empty table must leave here: std::clamp is undefined when its upper bound, -1, lies below
    // 0.
    if (level == 0 || farmLevelInfos.empty()) return {};
    int32_t index = std::clamp<int32_t>(level - 1, 0, static_cast<int32_t>(farmLevelInfos.size()) - 1);
    return farmLevelInfos[static_cast<size_t>(index)];
}
