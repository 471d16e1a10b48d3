#include "engine/physics/ProxyGrid.h"

#include <algorithm>
#include <cmath>

namespace Engine {

bool ProxyGrid::Cells(Vector3 min, Vector3 max, int& x0, int& z0, int& x1, int& z1, int maxPerAxis) {
    // Far beyond any level: such boxes are few and go on the large list.
    constexpr float limit = 1e6f;
    if (!(min.x >= -limit && min.z >= -limit && max.x <= limit && max.z <= limit)) return false;
    x0 = static_cast<int>(std::floor(min.x / CellSize));
    z0 = static_cast<int>(std::floor(min.z / CellSize));
    x1 = static_cast<int>(std::floor(max.x / CellSize));
    z1 = static_cast<int>(std::floor(max.z / CellSize));
    return x1 - x0 < maxPerAxis && z1 - z0 < maxPerAxis;
}

void ProxyGrid::Place(GridItem& item, Vector3 min, Vector3 max) {
    item.boxMin = min;
    item.boxMax = max;
    int x0, z0, x1, z1;
    bool fits = Cells(min, max, x0, z0, x1, z1, MaxCellsPerAxis);
    if (item.inGrid && !item.large && fits && x0 == item.cellMinX && z0 == item.cellMinZ && x1 == item.cellMaxX &&
        z1 == item.cellMaxZ)
        return;
    if (item.inGrid && item.large && !fits) return;
    Remove(item);
    item.inGrid = true;
    if (!fits) {
        item.large = true;
        item.largeSlot = _large.size();
        _large.push_back(&item);
        return;
    }
    item.cellMinX = x0;
    item.cellMinZ = z0;
    item.cellMaxX = x1;
    item.cellMaxZ = z1;
    for (int x = x0; x <= x1; ++x) {
        for (int z = z0; z <= z1; ++z) _cells[Key(x, z)].push_back(&item);
    }
}

void ProxyGrid::Remove(GridItem& item) {
    if (!item.inGrid) return;
    item.inGrid = false;
    if (item.large) {
        item.large = false;
        GridItem* last = _large.back();
        _large[item.largeSlot] = last;
        last->largeSlot = item.largeSlot;
        _large.pop_back();
        return;
    }
    for (int x = item.cellMinX; x <= item.cellMaxX; ++x) {
        for (int z = item.cellMinZ; z <= item.cellMaxZ; ++z) {
            auto it = _cells.find(Key(x, z));
            if (it == _cells.end()) continue;
            auto& items = it->second;
            auto at = std::find(items.begin(), items.end(), &item);
            if (at == items.end()) continue;
            *at = items.back();
            items.pop_back();
        }
    }
}

} // namespace Engine
