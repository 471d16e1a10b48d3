/*
 * Turns a capsule's local centre, radius, height and axis into a posed world shape. LocalParams
 * packs them into eight floats and ShapeFrom reads them back by index, so the order in both must
 * stay the same.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace Engine {

ColliderShape CapsuleCollider::WorldShape() const {
    return ShapeFrom(LocalParams(), transform());
}

ColliderShape CapsuleCollider::ShapeFrom(const std::array<float, 8>& params, const Transform& t) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    FillPose(s, t, Vector3(params[0], params[1], params[2]));
    s.direction = std::clamp(static_cast<int>(params[5]), 0, 2);
    Vector3 scale = t.lossyScale();
    float along = std::fabs(scale[s.direction]);
    // The cross-section stays round by taking the larger of the two other scales. With direction 1
    // and scale (2, 3, -4), along is 3 and across is 4, so radius 0.5 becomes 2 and height 2
    // becomes 6.
    float across = std::max(std::fabs(scale[(s.direction + 1) % 3]), std::fabs(scale[(s.direction + 2) % 3]));
    s.radius = std::fabs(params[3]) * across;
    // A capsule is never shorter than its two caps.
    s.height = std::max(std::fabs(params[4]) * along, 2.0f * s.radius);
    return s;
}

std::array<float, 8> CapsuleCollider::LocalParams() const {
    // The direction goes in clamped, so that the float copy converts back for any int.
    return {center.x, center.y, center.z, radius, height, static_cast<float>(std::clamp(direction.value(), 0, 2)), 0, 0};
}

void CapsuleCollider::RegisterFields(TypeBinding<CapsuleCollider>& b) {
    b.Field("isTrigger", &CapsuleCollider::isTrigger);
    b.Field("center", &CapsuleCollider::center);
    b.Field("radius", &CapsuleCollider::radius);
    b.Field("height", &CapsuleCollider::height);
    b.Field("direction", &CapsuleCollider::direction);
}

} // namespace Engine
