#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// A sphere around `center`; scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    ShapeField<float> radius{this, 0.5f};

    ColliderShape WorldShape() const override;
    std::array<float, 8> LocalParams() const override;
    ShapeBuilder shapeBuilder() const override { return &ShapeFrom; }
    static ColliderShape ShapeFrom(const std::array<float, 8>& params, const Transform& t);
    static void RegisterFields(TypeBinding<SphereCollider>& b);
};

} // namespace Engine
