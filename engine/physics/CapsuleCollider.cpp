#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace Engine {

ColliderShape CapsuleCollider::WorldShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    FillPose(s);
    s.direction = std::clamp(direction.value(), 0, 2);
    Vector3 scale = transform().lossyScale();
    float along = std::fabs(scale[s.direction]);
    float across = std::max(std::fabs(scale[(s.direction + 1) % 3]), std::fabs(scale[(s.direction + 2) % 3]));
    s.radius = std::fabs(radius.value()) * across;
    // A capsule is never shorter than its two caps.
    s.height = std::max(std::fabs(height.value()) * along, 2.0f * s.radius);
    return s;
}

std::array<float, 8> CapsuleCollider::LocalParams() const {
    return {center.x, center.y, center.z, radius, height, static_cast<float>(direction.value()), 0, 0};
}

void CapsuleCollider::RegisterFields(TypeBinding<CapsuleCollider>& b) {
    b.Field("isTrigger", &CapsuleCollider::isTrigger);
    b.Field("center", &CapsuleCollider::center);
    b.Field("radius", &CapsuleCollider::radius);
    b.Field("height", &CapsuleCollider::height);
    b.Field("direction", &CapsuleCollider::direction);
}

} // namespace Engine
