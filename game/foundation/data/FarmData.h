#pragma once

#include <cstdint>
#include <vector>

struct FarmLevelInfo {
    int32_t farmerCount = 0;
    int32_t storageCapacity = 0;
    // What one farmer carries.
    int32_t farmerStorageCapacity = 0;
};

// A farm's farmers and storage per level.
struct FarmData {
    std::vector<FarmLevelInfo> farmLevelInfos;

    // All zero for level 0 (or an empty table); past the end, the last entry.
    FarmLevelInfo GetFarmLevelInfo(int32_t level) const;
};
