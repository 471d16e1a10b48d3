/*
 * Turns a sphere's centre and radius into a world-space shape, passing them through a flat
 * parameter array that LocalParams packs and ShapeFrom unpacks.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace Engine {

ColliderShape SphereCollider::WorldShape() const {
    return ShapeFrom(LocalParams(), transform());
}

ColliderShape SphereCollider::ShapeFrom(const std::array<float, 8>& params, const Transform& t) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    FillPose(s, t, Vector3(params[0], params[1], params[2]));
    Vector3 scale = t.lossyScale();
    // A sphere cannot stretch, so the largest absolute scale wins: radius 0.5 under scale (1, -3,
    // 2) gives 1.5.
    s.radius = std::fabs(params[3]) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return s;
}

std::array<float, 8> SphereCollider::LocalParams() const {
    // Slot order must match the indexes ShapeFrom reads; the last four are unused.
    return {center.x, center.y, center.z, radius, 0, 0, 0, 0};
}

void SphereCollider::RegisterFields(TypeBinding<SphereCollider>& b) {
    b.Field("isTrigger", &SphereCollider::isTrigger);
    b.Field("center", &SphereCollider::center);
    b.Field("radius", &SphereCollider::radius);
}

} // namespace Engine
