/*
 * Turns a box's local centre and size into a posed world shape. The values travel as a flat array
 * of eight floats, so the static ShapeFrom can build the shape from the array and a transform
 * alone.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace Engine {

ColliderShape BoxCollider::WorldShape() const {
    return ShapeFrom(LocalParams(), transform());
}

ColliderShape BoxCollider::ShapeFrom(const std::array<float, 8>& params, const Transform& t) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    FillPose(s, t, Vector3(params[0], params[1], params[2]));
    // Mirrored scales are made positive below: size 2 at scale -3 gives -3 here and a half extent
    // of 3.
    Vector3 scaled = Vector3::Scale(Vector3(params[3], params[4], params[5]), t.lossyScale()) * 0.5f;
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
