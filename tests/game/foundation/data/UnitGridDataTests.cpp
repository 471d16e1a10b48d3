/*
 * Checks the 5 x 8 unit grid: how its flat stored list becomes columns and rows, in which order
 * cells are handed out, and where a cell lies in space. Cases start from SampleGrid, which writes
 * the flat list and then calls LoadValues to fill unitPlacement. The stored list starts at the top
 * row, while cell indexes count from row 0 as x + y * 5.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/foundation/data/UnitGridData.h"

namespace {

using P = UnitGridData::Priorities;

// A 5 x 8 grid, empty but for row 2 = P3, P1, Empty, P1, P2 and row 3 = P2, Empty, P1, Empty, Empty.
UnitGridData SampleGrid() {
    UnitGridData grid;
    grid.oneDimensionalGrid.assign(40, P::Empty);
    auto set = [&](int x, int y, P p) {
        // Row 7 is stored first, so cell (1, 2) lands at (8 - 1 - 2) * 5 + 1 = 26.
        grid.oneDimensionalGrid[static_cast<size_t>((8 - 1 - y) * 5 + x)] = p;
    };
    const P row2[] = {P::P3, P::P1, P::Empty, P::P1, P::P2};
    for (int x = 0; x < 5; ++x) set(x, 2, row2[x]);
    set(0, 3, P::P2);
    set(2, 3, P::P1);
    grid.LoadValues();
    return grid;
}

TEST(UnitGridData, StoredRowsRunFromTheTopRowDown) {
    UnitGridData grid = SampleGrid();
    // The first subscript is the column and the second the row.
    EXPECT_EQ(grid.unitPlacement[1][2], P::P1);
    EXPECT_EQ(grid.unitPlacement[0][2], P::P3);
    EXPECT_EQ(grid.unitPlacement[2][3], P::P1);
    EXPECT_EQ(grid.unitPlacement[2][2], P::Empty);
}

TEST(UnitGridData, CellsFillByPriorityThenColumnThenNextRow) {
    UnitGridData grid = SampleGrid();
    std::vector<int32_t> taken;
    // The search starts at row 2: P1 in columns 1 and 3, P2 in column 4, P3 in column 0. Row 3
    // follows with column 2, then column 0, and -1 says that no cell is left.
    const int32_t expected[] = {1 + 2 * 5, 3 + 2 * 5, 4 + 2 * 5, 0 + 2 * 5, 2 + 3 * 5, 0 + 3 * 5, -1};
    for (int32_t index : expected) {
        int32_t got = grid.GetIndexInGrid(2, taken);
        ASSERT_EQ(got, index) << "after " << taken.size() << " taken";
        taken.push_back(got);
    }
}

TEST(UnitGridData, SearchFromPastTheLastRowFindsNothing) {
    UnitGridData grid = SampleGrid();
    EXPECT_EQ(grid.GetIndexInGrid(8, {}), -1);
    EXPECT_EQ(grid.GetIndexInGrid(4, {}), -1);
}

TEST(UnitGridData, FillOrderIsCachedOnFirstUse) {
    UnitGridData grid = SampleGrid();
    EXPECT_EQ(grid.GetIndexInGrid(2, {}), 11);
    grid.unitPlacement[1][2] = P::Empty;
    // Cell 11 is now empty but is still returned, so edits to unitPlacement after the first search
    // do not change the order.
    EXPECT_EQ(grid.GetIndexInGrid(2, {}), 11);
}

TEST(UnitGridData, PositionsCentreColumnsAndEndRowsAtZero) {
    UnitGridData grid = SampleGrid();
    // Cells are 2 apart: x is (column - 2) * 2 and z is (row - 7) * 2. Index 7 is column 2, row 1;
    // reverseY turns row 1 into row 6, which gives z = -2.
    struct Case {
        int32_t index;
        bool reverseX, reverseY;
        Engine::Vector3 position;
    } cases[] = {{0, false, false, {-4, 0, -14}},
                 {39, false, false, {4, 0, 0}},
                 {0, true, true, {4, 0, 0}},
                 {5, true, false, {4, 0, -12}},
                 {7, false, true, {0, 0, -2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Engine::Vector3 p = grid.GetPositionInGrid(c.index, c.reverseX, c.reverseY);
        EXPECT_FLOAT_EQ(p.x, c.position.x);
        EXPECT_FLOAT_EQ(p.y, c.position.y);
        EXPECT_FLOAT_EQ(p.z, c.position.z);
    }
}

TEST(UnitGridData, UnitOrderFallsBackPastTheLastPlacement) {
    UnitGridData grid;
    // A unit that is not listed gets 1 when there are no placements, and 2 with the three below.
    EXPECT_EQ(grid.GetUnitOrder("archer"), 1);
    grid.placements = {{"pikeman", 0}, {"archer", 2}, {"skeleton", 1}};
    EXPECT_EQ(grid.GetUnitOrder("archer"), 2);
    EXPECT_EQ(grid.GetUnitOrder("berserker"), 2);
}

} // namespace
