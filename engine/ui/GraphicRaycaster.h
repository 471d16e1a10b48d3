#pragma once

#include "engine/scene/Component.h"

namespace Engine {

template <class T> class TypeBinding;

// Lets pointers hit the graphics of its canvas. The first one enabled makes the world's EventSystem.
class GraphicRaycaster : public Component {
public:
    // Graphics seen from behind (facing away from the camera) are not hit.
    bool ignoreReversedGraphics = true;

    static void RegisterFields(TypeBinding<GraphicRaycaster>& b);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
