#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

// Caps chosen axes of the local scale, checked whenever the transform reports a change.
class MaxScaleLimit : public Engine::Component {
public:
    bool limitX = false;
    float maxX = 0.0f;
    bool limitY = false;
    float maxY = 0.0f;
    bool limitZ = false;
    float maxZ = 0.0f;

    static void RegisterFields(Engine::TypeBinding<MaxScaleLimit>& b);

    void Update() override;
};
