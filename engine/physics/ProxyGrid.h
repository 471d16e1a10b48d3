#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Vector.h"

namespace Engine {

// Where a box stands in a ProxyGrid; the grid's own bookkeeping.
struct GridItem {
    Vector3 boxMin, boxMax;
    uint64_t stamp = 0;
    int cellMinX = 0, cellMinZ = 0, cellMaxX = -1, cellMaxZ = -1;
    size_t largeSlot = 0;
    bool inGrid = false;
    bool large = false;
};

// A flat grid over x and z of the boxes that physics queries look through, so a query of a few metres
// costs the few cells it covers however large the world grows. Boxes wider than the grid's reach per
// axis (ground, level walls) sit on a list of their own that every query looks at.
class ProxyGrid {
public:
    static constexpr float CellSize = 4.0f;
    static constexpr int MaxCellsPerAxis = 16;

    // Puts the item at a new box (first time or moved).
    void Place(GridItem& item, Vector3 min, Vector3 max);
    void Remove(GridItem& item);

    // Calls visit(item) once for every item whose box meets [min, max] (touching counts), in no
    // particular order.
    template <class F> void Query(Vector3 min, Vector3 max, F&& visit);

private:
    static bool Meets(const GridItem& item, Vector3 min, Vector3 max) {
        return item.boxMin.x <= max.x && item.boxMax.x >= min.x && item.boxMin.y <= max.y &&
               item.boxMax.y >= min.y && item.boxMin.z <= max.z && item.boxMax.z >= min.z;
    }
    static uint64_t Key(int x, int z) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
    }
    // The cells a box covers; false for boxes too wide (or not finite) for the grid.
    static bool Cells(Vector3 min, Vector3 max, int& x0, int& z0, int& x1, int& z1, int maxPerAxis);

    std::unordered_map<uint64_t, std::vector<GridItem*>> _cells;
    std::vector<GridItem*> _large;
    uint64_t _stamp = 0;
};

template <class F> void ProxyGrid::Query(Vector3 min, Vector3 max, F&& visit) {
    ++_stamp;
    auto look = [&](GridItem* item) {
        if (item->stamp == _stamp) return;
        item->stamp = _stamp;
        if (Meets(*item, min, max)) visit(item);
    };
    int x0, z0, x1, z1;
    bool ranged = Cells(min, max, x0, z0, x1, z1, 1 << 15);
    if (ranged && static_cast<uint64_t>(x1 - x0 + 1) * static_cast<uint64_t>(z1 - z0 + 1) <= _cells.size()) {
        for (int x = x0; x <= x1; ++x) {
            for (int z = z0; z <= z1; ++z) {
                auto it = _cells.find(Key(x, z));
                if (it == _cells.end()) continue;
                for (GridItem* item : it->second) look(item);
            }
        }
    } else {
        // A query wider than the filled part of the grid: every cell, once.
        for (auto& [key, items] : _cells) {
            for (GridItem* item : items) look(item);
        }
    }
    for (GridItem* item : _large) look(item);
}

} // namespace Engine
