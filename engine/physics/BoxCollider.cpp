#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace Engine {

ColliderShape BoxCollider::WorldShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    FillPose(s);
    Vector3 scaled = Vector3::Scale(size.value(), transform().lossyScale()) * 0.5f;
    s.halfExtents = Vector3(std::fabs(scaled.x), std::fabs(scaled.y), std::fabs(scaled.z));
    return s;
}

std::array<float, 8> BoxCollider::LocalParams() const {
    return {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0};
}

void BoxCollider::RegisterFields(TypeBinding<BoxCollider>& b) {
    b.Field("isTrigger", &BoxCollider::isTrigger);
    b.Field("center", &BoxCollider::center);
    b.Field("size", &BoxCollider::size);
}

} // namespace Engine
