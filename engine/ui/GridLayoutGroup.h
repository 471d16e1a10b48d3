#pragma once

#include "engine/core/Vector.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {

template <class T> class TypeBinding;

// Children in cells of one size, filled along startAxis from startCorner; as many columns as fit,
// or a fixed column or row count.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    static void RegisterFields(TypeBinding<GridLayoutGroup>& b);

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

protected:
    void AppendSettings(std::vector<float>& out) const override;
};

}  // namespace Engine
