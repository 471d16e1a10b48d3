#pragma once

namespace Engine {

class RectTransform;

// The sizes a layout reads from a rect: the largest of what its layout group and text ask for,
// unless a LayoutElement sets the value. Axis 0 is horizontal.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    // Never below the min size.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
};

}  // namespace Engine
