/*
 * Turns a building level counted from 1 into a table entry: with {2, 4, 6}, level 2 gives 4 and
 * level 9 gives 6.
 */
#include "game/foundation/data/CombatUnitSpawnerData.h"

#include <algorithm>

int32_t CombatUnitSpawnerData::GetUnitCountForLevel(int32_t level) const {
    if (level <= 0 || unitsPerLevel.empty()) return 0;
    return unitsPerLevel[static_cast<size_t>(
        std::min<size_t>(static_cast<size_t>(level - 1), unitsPerLevel.size() - 1))];
}
