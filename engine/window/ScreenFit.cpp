/*
 * Computes the largest centred picture of the reference shape that fits a window, then maps points
 * between the two spaces. For fills in a ScreenFit whose sizes are at least 1, and the conversions
 * rely on that because they divide by those sizes. The window's y is measured from the top, so
 * each conversion flips it.
 */
#include "engine/window/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ScreenFit ScreenFit::For(int windowWidth, int windowHeight, int referenceWidth, int referenceHeight) {
    ScreenFit f;
    f.windowWidth = std::max(windowWidth, 1);
    f.windowHeight = std::max(windowHeight, 1);
    f.referenceWidth = std::max(referenceWidth, 1);
    f.referenceHeight = std::max(referenceHeight, 1);
    // The tighter axis sets the scale: a 1000x600 window with a 400x300 reference gives min(2.5,
    // 2) = 2, so the picture is 800x600 at x 100, y 0.
    double scale = std::min(static_cast<double>(f.windowWidth) / f.referenceWidth,
                            static_cast<double>(f.windowHeight) / f.referenceHeight);
    f.width = std::clamp(static_cast<int>(std::lround(f.referenceWidth * scale)), 1, f.windowWidth);
    f.height = std::clamp(static_cast<int>(std::lround(f.referenceHeight * scale)), 1, f.windowHeight);
    f.x = (f.windowWidth - f.width) / 2;
    f.y = (f.windowHeight - f.height) / 2;
    return f;
}

std::optional<Vector2> ScreenFit::ToReference(float windowX, float windowYFromTop) const {
    float fromBottom = static_cast<float>(windowHeight) - windowYFromTop;
    float px = windowX - static_cast<float>(x);
    float py = fromBottom - static_cast<float>(y);
    // The top edge is accepted but the right edge is not, because flipping turns window y 0 into
    // exactly the full height when there is no bar above.
    if (px < 0.0f || py < 0.0f || px >= static_cast<float>(width) || py > static_cast<float>(height)) {
        return std::nullopt;
    }
    return Vector2{px * static_cast<float>(referenceWidth) / static_cast<float>(width),
                   py * static_cast<float>(referenceHeight) / static_cast<float>(height)};
}

Vector2 ScreenFit::ToReferenceClamped(float windowX, float windowYFromTop) const {
    float fromBottom = static_cast<float>(windowHeight) - windowYFromTop;
    float px = std::clamp(windowX - static_cast<float>(x), 0.0f, static_cast<float>(width));
    float py = std::clamp(fromBottom - static_cast<float>(y), 0.0f, static_cast<float>(height));
    return Vector2{px * static_cast<float>(referenceWidth) / static_cast<float>(width),
                   py * static_cast<float>(referenceHeight) / static_cast<float>(height)};
}

Vector2 ScreenFit::ToWindow(Vector2 reference) const {
    float px = static_cast<float>(x) + reference.x * static_cast<float>(width) / static_cast<float>(referenceWidth);
    float py = static_cast<float>(y) + reference.y * static_cast<float>(height) / static_cast<float>(referenceHeight);
    return Vector2{px, static_cast<float>(windowHeight) - py};
}

}  // namespace Engine
