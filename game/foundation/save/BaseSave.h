#pragma once

#include "game/foundation/save/BuildingSave.h"
#include "game/foundation/save/StorageSave.h"

#include <cstdint>
#include <map>

// The base: one entry per building and per storage, keyed by element index.
class BaseSave {
public:
    std::map<int32_t, BuildingSave> buildingMap;
    std::map<int32_t, StorageSave> storageMap;

    // The entry for `index`, made when absent (any index, also 0 or negative).
    BuildingSave& GetBuildingSave(int32_t index);
    StorageSave& GetStorageSave(int32_t index);

    template <class Self, class Visitor> static void Members(Self& self, Visitor& visit) {
        visit("buildingMap", self.buildingMap);
        visit("storageMap", self.storageMap);
    }
};
