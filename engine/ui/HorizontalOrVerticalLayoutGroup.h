#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Engine {

template <class T> class TypeBinding;

// Children in a row or a column with spacing. With child size control a child gets its preferred
// size, shrunk towards its min size when room is short and grown by its flexible share (at least 1
// with force expand) when there is room to spare; without it children keep their size.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;

    static void RegisterFields(TypeBinding<HorizontalOrVerticalLayoutGroup>& b);

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);
    void AppendSettings(std::vector<float>& out) const override;

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

}  // namespace Engine
