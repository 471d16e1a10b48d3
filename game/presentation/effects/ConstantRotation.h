#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

// Spins a transform in its local space by `rotation` degrees per second.
class ConstantRotation : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> target;
    Engine::Vector3 rotation;
    bool useUnscaledDelta = false;

    static void RegisterFields(Engine::TypeBinding<ConstantRotation>& b);

    void Start() override;
    void Update() override;
};
