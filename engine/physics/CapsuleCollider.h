#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// A capsule of `height` end to end along `direction` (0 x, 1 y, 2 z) around `center`.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape WorldShape() const override;
    std::array<float, 8> LocalParams() const override;
    static void RegisterFields(TypeBinding<CapsuleCollider>& b);
};

} // namespace Engine
