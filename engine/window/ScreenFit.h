#pragma once

#include <optional>

#include "engine/core/Vector.h"

namespace Engine {

// Where the reference screen sits in a window: scaled to fit, centred, bars on the two free sides.
// Picture coordinates are window pixels from the window's bottom-left, as GL's viewport has them.
struct ScreenFit {
    int windowWidth = 0;
    int windowHeight = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int referenceWidth = 0;
    int referenceHeight = 0;

    static ScreenFit For(int windowWidth, int windowHeight, int referenceWidth, int referenceHeight);

    // A window point (pixels from the top-left, as the window system reports them) as a reference
    // point (bottom-left origin, y up); nothing for a point in a bar or outside the window.
    std::optional<Vector2> ToReference(float windowX, float windowYFromTop) const;
    // The same, held inside the picture: a finger that is already down and drags into a bar.
    Vector2 ToReferenceClamped(float windowX, float windowYFromTop) const;
    // A reference point as a window point from the top-left.
    Vector2 ToWindow(Vector2 reference) const;
};

}  // namespace Engine
