#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

// Keeps a world rotation after every frame's updates, whatever its parents do.
class FixedRotation : public Engine::Component {
public:
    Engine::Vector3 targetRotation;

    static void RegisterFields(Engine::TypeBinding<FixedRotation>& b);

    void LateUpdate() override;
    void SetFixedRotation(Engine::Vector3 eulerAngles) { targetRotation = eulerAngles; }
};
