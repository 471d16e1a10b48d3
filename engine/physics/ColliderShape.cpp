#include "engine/physics/ColliderShape.h"

#include <algorithm>

namespace Engine {

Vector3 ColliderShape::CapsuleAxis() const {
    Vector3 local = direction == 0 ? Vector3::right() : (direction == 2 ? Vector3::forward() : Vector3::up());
    return rotation * local;
}

float ColliderShape::CapsuleHalfSegment() const {
    return std::max(0.0f, height * 0.5f - radius);
}

bool ColliderShape::OverlapsSphere(Vector3 c, float r) const {
    switch (kind) {
    case Kind::Sphere: {
        float reach = radius + r;
        return (c - center).sqrMagnitude() <= reach * reach;
    }
    case Kind::Box: {
        Vector3 local = Quaternion::Inverse(rotation) * (c - center);
        Vector3 closest(std::clamp(local.x, -halfExtents.x, halfExtents.x),
                        std::clamp(local.y, -halfExtents.y, halfExtents.y),
                        std::clamp(local.z, -halfExtents.z, halfExtents.z));
        return (local - closest).sqrMagnitude() <= r * r;
    }
    case Kind::Capsule: {
        Vector3 axis = CapsuleAxis();
        float half = CapsuleHalfSegment();
        float t = std::clamp(Vector3::Dot(c - center, axis), -half, half);
        float reach = radius + r;
        return (c - (center + axis * t)).sqrMagnitude() <= reach * reach;
    }
    }
    return false;
}

} // namespace Engine
