/*
 * Sizes and places children in a grid of equal cells. CalculateLayoutInput turns the child count
 * and the constraint into a column or row count, and from that into the min and preferred size of
 * the group. SetLayout then works from the size the group really got. Its horizontal call sets
 * widths alone, and its vertical call places every cell on both axes, because the number of rows
 * depends on the final width. The calls must therefore run in the order input 0, layout 0, input
 * 1, layout 1.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <climits>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void GridLayoutGroup::RegisterFields(TypeBinding<GridLayoutGroup>& b) {
    auto base = b.As<LayoutGroup>();
    LayoutGroup::RegisterFields(base);
    b.Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

// Base settings come first, then this class's own; the flat list is what CheckForChanges compares,
// so a new layout field must be added here to be noticed.
void GridLayoutGroup::AppendSettings(std::vector<float>& out) const {
    LayoutGroup::AppendSettings(out);
    for (float v : {static_cast<float>(startCorner), static_cast<float>(startAxis), cellSize.x, cellSize.y, spacing.x,
                    spacing.y, static_cast<float>(constraint), static_cast<float>(constraintCount)}) {
        out.push_back(v);
    }
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    const int n = static_cast<int>(rectChildren().size());
    // A count of zero or less acts as 1, which also keeps the divisions below valid.
    const int count = std::max(1, constraintCount);
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = count;
        } else if (constraint == Constraint::FixedRowCount) {
            // Rounds up: 7 children in 3 rows need 3 columns. The small subtraction keeps a float
            // error on an exact quotient from adding an empty column.
            minColumns = preferredColumns = static_cast<int>(std::ceil(n / static_cast<float>(count) - 0.001f));
        } else {
            // Flexible asks for a nearly square grid, so 10 children prefer 4 columns, while the
            // minimum stays at one.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        }
        float pad = static_cast<float>(padding.horizontal());
        SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * minColumns - spacing.x,
                              pad + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1.0f, 0);
        return;
    }
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(count) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = count;
    } else {
        // Uses the width already set by the horizontal pass. With width 350, no padding, cells of
        // 100 and spacing 10, 360 / 110 gives 3 columns, so 7 children need 3 rows.
        float width = rectTransform().size().x;
        int cellCountX = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                                 (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(cellCountX)));
    }
    float space = static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayout(int axis) {
    auto children = rectChildren();
    if (axis == 0) {
        // Widths first; the vertical pass places every cell.
        for (RectTransform* child : children) SetChildAlongAxis(*child, 0, child->anchoredPosition().x, cellSize.x);
        return;
    }
    const int n = static_cast<int>(children.size());
    // With no children the upper bound of the clamps below would be under 1, which std::clamp does
    // not allow.
    if (n == 0) return;
    Vector2 size = rectTransform().size();
    int cellCountX = 1, cellCountY = 1;
    const int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = count;
        if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = count;
        if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
    } else {
        // Cells that take no room along an axis fit without limit; the clamps below cut this down
        // to the cells in use.
        cellCountX = cellSize.x + spacing.x <= 0.0f
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor((size.x - padding.horizontal() + spacing.x + 0.001f) /
                                                                   (cellSize.x + spacing.x))));
        cellCountY = cellSize.y + spacing.y <= 0.0f
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor((size.y - padding.vertical() + spacing.y + 0.001f) /
                                                                   (cellSize.y + spacing.y))));
    }
    // The corner's low bit means right and its high bit means bottom: LowerLeft is 2, giving
    // cornerX 0 and cornerY 1.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMainAxis = cellCountX;
        // Only columns and rows in use count, so childAlignment moves the filled block and not the
        // empty cells around it.
        actualX = std::clamp(cellCountX, 1, n);
        actualY = std::clamp(cellCountY, 1, static_cast<int>(std::ceil(n / static_cast<float>(perMainAxis))));
    } else {
        perMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, n);
        actualX = std::clamp(cellCountX, 1, static_cast<int>(std::ceil(n / static_cast<float>(perMainAxis))));
    }
    Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        // With 3 per row, child 4 lands at x 1, y 1. From LowerRight in a grid of 3 by 2, the
        // mirroring below makes that x 1, y 0.
        int x = startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

}  // namespace Engine
