#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The army-recruiting terms of a barracks.
struct CombatUnitSpawnerData {
    std::string unitId;
    // Army capacity per building level.
    std::vector<int32_t> unitsPerLevel;
    float spawnInterval = 20.0f;

    // 0 for level 0 (or an empty table); past the end, the last entry.
    int32_t GetUnitCountForLevel(int32_t level) const;
};
