#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// A box of `size` around `center`, turned and scaled with the object.
class BoxCollider : public Collider {
public:
    ShapeField<Vector3> size{this, Vector3::one()};

    ColliderShape WorldShape() const override;
    std::array<float, 8> LocalParams() const override;
    ShapeBuilder shapeBuilder() const override { return &ShapeFrom; }
    static ColliderShape ShapeFrom(const std::array<float, 8>& params, const Transform& t);
    static void RegisterFields(TypeBinding<BoxCollider>& b);
};

} // namespace Engine
