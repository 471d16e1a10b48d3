#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

namespace Engine {

template <class T> class TypeBinding;

// Sizes a root screen-space canvas: at a constant factor, or so that a reference resolution fills the
// screen, matching its width (0), its height (1) or a blend in log space.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;

    static void RegisterFields(TypeBinding<CanvasScaler>& b);

    // Canvas units are screen pixels divided by this.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
};

}  // namespace Engine
