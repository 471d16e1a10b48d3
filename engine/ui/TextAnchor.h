#pragma once

namespace Engine {

// Where text or laid-out children sit in their rect: rows top to bottom, columns left to right.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

// 0, 0.5 or 1 from the left (axis 0) or from the top (axis 1).
inline float AlignmentOnAxis(TextAnchor anchor, int axis) {
    int v = static_cast<int>(anchor);
    return axis == 0 ? static_cast<float>(v % 3) * 0.5f : static_cast<float>(v / 3) * 0.5f;
}

}  // namespace Engine
