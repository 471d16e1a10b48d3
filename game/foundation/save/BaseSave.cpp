/*
 * Hands out save entries by index and adds a missing one, so even a lookup can make the maps grow.
 */
#include "game/foundation/save/BaseSave.h"


BuildingSave& BaseSave::GetBuildingSave(int32_t index) {
    auto it = buildingMap.find(index);
    if (it == buildingMap.end()) it = buildingMap.emplace(index, BuildingSave{index, 0, {}}).first;
    // The reference stays valid while other entries are added.
    return it->second;
}

StorageSave& BaseSave::GetStorageSave(int32_t index) {
    auto it = storageMap.find(index);
    if (it == storageMap.end()) it = storageMap.emplace(index, StorageSave{index, 0}).first;
    return it->second;
}
