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
    static void RegisterFields(TypeBinding<BoxCollider>& b);
};

} // namespace Engine
