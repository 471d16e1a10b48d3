#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace Engine {

ColliderShape SphereCollider::WorldShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    FillPose(s);
    Vector3 scale = transform().lossyScale();
    s.radius = std::fabs(radius.value()) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return s;
}

std::array<float, 8> SphereCollider::LocalParams() const {
    return {center.x, center.y, center.z, radius, 0, 0, 0, 0};
}

void SphereCollider::RegisterFields(TypeBinding<SphereCollider>& b) {
    b.Field("isTrigger", &SphereCollider::isTrigger);
    b.Field("center", &SphereCollider::center);
    b.Field("radius", &SphereCollider::radius);
}

} // namespace Engine
