/*
 * Files each box under the x/z cells it covers, or on one large list when it covers too many cells
 * or lies too far out. Place moves an item and Remove takes it out, both relying on the cell range
 * or list slot stored in the item at its last placement. Entries hold the item's raw address, so
 * an item must stay put in memory while it is in the grid.
 */
#include "engine/physics/ProxyGrid.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ProxyGrid::ProxyGrid() : _buckets(static_cast<size_t>(Wrap) * Wrap) {}

bool ProxyGrid::Cells(Vector3 min, Vector3 max, int& x0, int& z0, int& x1, int& z1, int maxPerAxis) {
    // Far beyond any level: such boxes are few and go on the large list.
    constexpr float limit = 1e6f;
    // Negated so that a NaN bound fails as well; the limit also keeps the casts below within int
    // range.
    if (!(min.x >= -limit && min.z >= -limit && max.x <= limit && max.z <= limit)) return false;
    // Floor, not truncation: x = -1 belongs to cell -1, while a plain cast would put it in cell 0.
    x0 = static_cast<int>(std::floor(min.x / CellSize));
    z0 = static_cast<int>(std::floor(min.z / CellSize));
    x1 = static_cast<int>(std::floor(max.x / CellSize));
    z1 = static_cast<int>(std::floor(max.z / CellSize));
    return x1 - x0 < maxPerAxis && z1 - z0 < maxPerAxis;
}

ProxyGrid::Entry* ProxyGrid::Find(Bucket& bucket, const GridItem& item) {
    for (uint32_t i = 0; i < bucket.count; ++i) {
        Entry& e = bucket.at(i);
        if (e.item() == &item) return &e;
    }
    return nullptr;
}

void ProxyGrid::Place(GridItem& item, Vector3 min, Vector3 max) {
    int x0, z0, x1, z1;
    bool fits = Cells(min, max, x0, z0, x1, z1, MaxCellsPerAxis);
    if (item.inGrid && item.large && !fits) {
        Entry& e = _large[item.largeSlot];
        e.min = min;
        e.max = max;
        return;
    }
    if (item.inGrid && !item.large && fits && x0 == item.cellMinX && z0 == item.cellMinZ &&
        x1 == item.cellMaxX && z1 == item.cellMaxZ) {
        // Same cells: only the copies of the box change.
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                if (Entry* e = Find(_buckets[BucketOf(x, z)], item)) {
                    e->min = min;
                    e->max = max;
                }
            }
        }
        return;
    }
    // Must come before the cell fields are overwritten, since it finds the old copies through
    // them.
    Remove(item);
    item.inGrid = true;
    if (!fits) {
        item.large = true;
        item.largeSlot = _large.size();
        _large.push_back({min, max, reinterpret_cast<uintptr_t>(&item) | Entry::Tags});
        return;
    }
    item.cellMinX = x0;
    item.cellMinZ = z0;
    item.cellMaxX = x1;
    item.cellMaxZ = z1;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            // For an item in columns 3 to 5 only the copy in column 3 gets FirstX, so a query
            // starting at column 2 skips the other two.
            const uintptr_t tags = (x == x0 ? Entry::FirstX : 0) | (z == z0 ? Entry::FirstZ : 0);
            _buckets[BucketOf(x, z)].Add({min, max, reinterpret_cast<uintptr_t>(&item) | tags});
        }
    }
}

void ProxyGrid::Remove(GridItem& item) {
    if (!item.inGrid) return;
    item.inGrid = false;
    if (item.large) {
        item.large = false;
        // The last entry fills the gap, so its item must learn its new slot.
        _large[item.largeSlot] = _large.back();
        _large[item.largeSlot].item()->largeSlot = item.largeSlot;
        _large.pop_back();
        return;
    }
    for (int z = item.cellMinZ; z <= item.cellMaxZ; ++z) {
        for (int x = item.cellMinX; x <= item.cellMaxX; ++x) {
            Bucket& bucket = _buckets[BucketOf(x, z)];
            for (uint32_t i = 0; i < bucket.count; ++i) {
                if (bucket.at(i).item() == &item) {
                    bucket.RemoveAt(i);
                    break;
                }
            }
        }
    }
}

} // namespace Engine
