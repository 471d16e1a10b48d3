/*
 * Declares a spinner whose single rate and time source apply to its whole list of targets.
 */
#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

#include <vector>

// Spins several transforms as ConstantRotation does; without any it removes itself.
class ConstantRotationMultiTarget : public Engine::Component {
public:
    // Degrees per second about each axis.
    Engine::Vector3 rotation;
    bool useUnscaledDelta = false;
    // Has no fallback to the component's own transform, unlike ConstantRotation.
    std::vector<Engine::Ref<Engine::Transform>> targets;

    static void RegisterFields(Engine::TypeBinding<ConstantRotationMultiTarget>& b);

    void Start() override;
    void Update() override;
};
