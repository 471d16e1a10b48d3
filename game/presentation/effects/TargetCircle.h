#pragma once

#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

// The ground ring under the player's current target, drawn by its line renderer.
class TargetCircle : public Engine::Component {
public:
    Engine::Ref<Engine::LineRenderer> lineRenderer;
    float radius = 10.0f;
    int segments = 10;

    static void RegisterFields(Engine::TypeBinding<TargetCircle>& b);

    // Points go clockwise from the top, in the line renderer's own space.
    void SetRadius(float value);
};
