#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Vector.h"

// The formation grid of an army: cells marked empty or with a fill priority, and the row at which
// each unit kind starts looking for a cell.
class UnitGridData {
public:
    // Lower is filled first.
    enum class Priorities : int32_t {
        Empty = 0,
        P1 = 1,
        P2 = 2,
        P3 = 3,
        P4 = 4,
        P5 = 5,
        P6 = 6,
        P7 = 7,
        P8 = 8,
        P9 = 9
    };

    struct GridPlacement {
        std::string unitId;
        int32_t order = 0;
    };

    // Columns (x) and rows (y).
    Engine::Vector2Int gridSize{5, 8};
    Engine::Vector2 spacing{2.0f, 2.0f};
    std::vector<GridPlacement> placements;
    // Row by row from the top row (y = h - 1) down, each from x = 0.
    std::vector<Priorities> oneDimensionalGrid;
    // [x][y], rebuilt from the stored grid.
    std::vector<std::vector<Priorities>> unitPlacement;

    // Called when the asset is loaded.
    void LoadValues();
    int32_t GetUnitOrder(const std::string& id) const;
    // A free cell index (x + y * w) searching rows from `order` upwards, or -1.
    int32_t GetIndexInGrid(int32_t order, const std::vector<int32_t>& taken) const;
    // The same search against a per-cell taken flag (indexed by cell, w * h long): constant per cell.
    int32_t GetIndexInGridByCell(int32_t order, const std::vector<bool>& takenCells) const;
    Engine::Vector3 GetPositionInGrid(int32_t index, bool reverseX, bool reverseY) const;
    Engine::Vector3 GetWorldPos(int32_t x, int32_t y) const;

private:
    const std::vector<int32_t>& RowFillOrder(int32_t y) const;

    // Per row, its non-empty cells in fill order; built on first use and kept.
    mutable std::map<int32_t, std::vector<int32_t>> _cache;
};
