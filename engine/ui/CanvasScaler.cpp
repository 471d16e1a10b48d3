/*
 * Turns the screen size and the scaler's settings into one scale factor, falling back to 1 when
 * the settings are not positive.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void CanvasScaler::RegisterFields(TypeBinding<CanvasScaler>& b) {
    b.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    float logWidth = std::log2(screenWidth / referenceResolution.x);
    float logHeight = std::log2(screenHeight / referenceResolution.y);
    float match = Mathf::Clamp01(matchWidthOrHeight);
    // Blending logarithms makes doubling and halving cancel out: width ratio 2, height ratio 0.5
    // and match 0.5 give exp2(0) = 1, where a plain average would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace Engine
