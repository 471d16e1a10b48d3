/*
 * Finds free cells in a formation grid and turns cell indices into positions. LoadValues has to
 * run before a search, since it builds the two-dimensional table from the stored list.
 * GetUnitOrder gives a start row, the two index searches walk the rows upwards from such a row,
 * and GetPositionInGrid places the cell found. Both searches share the row orders that
 * RowFillOrder builds and caches.
 */
#include "game/foundation/data/UnitGridData.h"

#include "game/foundation/core/Extensions.h"

#include <algorithm>


void UnitGridData::LoadValues() {
    if (gridSize.x <= 0 || gridSize.y <= 0) {
        unitPlacement.clear();
        return;
    }
    unitPlacement = Extensions::OneToTwoDim(oneDimensionalGrid, gridSize.x, gridSize.y);
}

int32_t UnitGridData::GetUnitOrder(const std::string& id) const {
    for (const GridPlacement& placement : placements) {
        if (placement.unitId == id) return placement.order;
    }
    // An unlisted kind goes one row past the last entry, not past the highest: orders 0, 3, 2 give
    // 3.
    return placements.empty() ? 1 : placements.back().order + 1;
}

const std::vector<int32_t>& UnitGridData::RowFillOrder(int32_t y) const {
    auto cached = _cache.find(y);
    // A row keeps the order it was first built with, so the grid size and the table must be final
    // before the first search.
    if (cached != _cache.end()) return cached->second;
    std::vector<std::pair<Priorities, int32_t>> cells;
    const int32_t w = gridSize.x;
    for (int32_t x = 0; x < w; ++x) {
        Priorities p = Priorities::Empty;
        // Cells outside the table stay Empty, so a table smaller than gridSize only offers fewer
        // cells.
        if (static_cast<size_t>(x) < unitPlacement.size() &&
            static_cast<size_t>(y) < unitPlacement[x].size()) {
            p = unitPlacement[static_cast<size_t>(x)][static_cast<size_t>(y)];
        }
        if (p != Priorities::Empty) cells.emplace_back(p, x + y * w);
    }
    // The stable sort keeps equal priorities in ascending x: P2, P1, P1 in columns 0 to 2 are
    // filled in the order 1, 2, 0.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int32_t> order;
    for (const auto& cell : cells) order.push_back(cell.second);
    // References into a std::map survive later insertions, so a returned row stays valid while
    // others are added.
    return _cache.emplace(y, std::move(order)).first->second;
}

int32_t UnitGridData::GetIndexInGrid(int32_t order, const std::vector<int32_t>& taken) const {
    const int32_t h = gridSize.y;
    if (order >= h) return -1;
    for (int32_t y = std::max(order, 0); y < h; ++y) {
        for (int32_t index : RowFillOrder(y)) {
            if (std::find(taken.begin(), taken.end(), index) == taken.end()) return index;
        }
    }
    return -1;
}

int32_t UnitGridData::GetIndexInGridByCell(int32_t order, const std::vector<bool>& takenCells) const {
    const int32_t h = gridSize.y;
    if (order >= h) return -1;
    for (int32_t y = std::max(order, 0); y < h; ++y) {
        for (int32_t index : RowFillOrder(y)) {
            const auto cell = static_cast<size_t>(index);
            // A cell beyond the end of the flags counts as free.
            if (cell >= takenCells.size() || !takenCells[cell]) return index;
        }
    }
    return -1;
}

Engine::Vector3 UnitGridData::GetPositionInGrid(int32_t index, bool reverseX, bool reverseY) const {
    const int32_t w = gridSize.x;
    const int32_t h = gridSize.y;
    // Undoes x + y * w: with 5 columns, index 17 is column 2, row 3. The test for w avoids a
    // division by zero.
    int32_t column = w > 0 ? index % w : 0;
    int32_t row = w > 0 ? index / w : 0;
    if (reverseX) column = w - 1 - column;
    if (reverseY) row = h - 1 - row;
    return GetWorldPos(column, row);
}

Engine::Vector3 UnitGridData::GetWorldPos(int32_t x, int32_t y) const {
    const float w = static_cast<float>(gridSize.x);
    const float h = static_cast<float>(gridSize.y);
    // Columns are centred on 0 and the last row lies at 0: a 5 by 8 grid with spacing 2 runs from
    // -4 to 4 across and from -14 to 0 in depth.
    return {spacing.x * static_cast<float>(x) + (1.0f - w) * 0.5f * spacing.x, 0.0f,
            spacing.y * static_cast<float>(y) + spacing.y * (1.0f - h)};
}
