#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// A capsule of `height` end to end along `direction` (0 x, 1 y, 2 z) around `center`.
class CapsuleCollider : public Collider {
public:
    ShapeField<float> radius{this, 0.5f};
    ShapeField<float> height{this, 2.0f};
    ShapeField<int> direction{this, 1};

    ColliderShape WorldShape() const override;
    std::array<float, 8> LocalParams() const override;
    ShapeBuilder shapeBuilder() const override { return &ShapeFrom; }
    static ColliderShape ShapeFrom(const std::array<float, 8>& params, const Transform& t);
    static void RegisterFields(TypeBinding<CapsuleCollider>& b);
};

} // namespace Engine
