#include "game/foundation/save/BaseSave.h"

#include "game/base/buildings/Building.h"
#include "game/base/buildings/BuildingComponent.h"

BuildingSave& BaseSave::GetBuildingSave(int32_t index) {
    auto it = buildingMap.find(index);
    if (it == buildingMap.end()) it = buildingMap.emplace(index, BuildingSave{index, 0, {}}).first;
    return it->second;
}

StorageSave& BaseSave::GetStorageSave(int32_t index) {
    auto it = storageMap.find(index);
    if (it == storageMap.end()) it = storageMap.emplace(index, StorageSave{index, 0}).first;
    return it->second;
}

void BaseSave::SaveBuilding(const Building& building) {
    if (building.ElementIndex() <= 0) return;
    BuildingSave& entry = GetBuildingSave(building.ElementIndex());
    entry.lvl = building.GetLevel();
    for (const BuildingComponent* component : building.GetBuildingComponents()) component->UpdateBuildingSave(entry);
}

void BaseSave::SaveStorage(const Storage& /*storage*/) {
    // Filled in by its own issue.
}
