/*
 * Works out the measures of a world-space shape that the physics world uses to sort out candidates
 * before exact tests: its box, its vertical and horizontal reach, and whether it meets a sphere.
 * Scale is already in the sizes, so only the rotation is applied here. Both capsule helpers feed
 * the other methods, which treat a capsule as a segment thickened by its radius.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Vector3 ColliderShape::CapsuleAxis() const {
    Vector3 local = direction == 0 ? Vector3::right() : (direction == 2 ? Vector3::forward() : Vector3::up());
    return rotation * local;
}

float ColliderShape::CapsuleHalfSegment() const {
    // Height 2 and radius 0.5 leave 0.5 on each side of the centre; a height below twice the
    // radius gives 0, which makes the capsule a sphere.
    return std::max(0.0f, height * 0.5f - radius);
}

Vector3 ColliderShape::BoxExtents(Vector3 capsuleHalfSegment) const {
    Vector3 extents;
    switch (kind) {
    case Kind::Sphere:
        extents = Vector3(radius, radius, radius);
        break;
    case Kind::Capsule: {
        const Vector3 a = capsuleHalfSegment;
        extents = Vector3(std::fabs(a.x) + radius, std::fabs(a.y) + radius, std::fabs(a.z) + radius);
        break;
    }
    case Kind::Box:
        for (int i = 0; i < 3; ++i) {
            Vector3 axis;
            axis[i] = 1;
            Vector3 a = rotation * axis;
            // Absolute values let every turned axis widen the box: half extents of 1 turned 45
            // degrees about y reach about 1.41 along x.
            for (int k = 0; k < 3; ++k) extents[k] += std::fabs(a[k]) * halfExtents[i];
        }
        break;
    }
    return extents;
}

float ColliderShape::HalfHeight() const {
    switch (kind) {
    case Kind::Sphere:
        return radius;
    case Kind::Box: {
        float reach = 0;
        for (int i = 0; i < 3; ++i) {
            Vector3 axis;
            axis[i] = 1;
            reach += std::fabs((rotation * axis).y) * halfExtents[i];
        }
        return reach;
    }
    case Kind::Capsule:
        return std::fabs(CapsuleAxis().y) * CapsuleHalfSegment() + radius;
    }
    return 0;
}

float ColliderShape::HorizontalReach() const {
    switch (kind) {
    case Kind::Sphere:
        return radius;
    case Kind::Box: {
        Vector3 reach;
        for (int i = 0; i < 3; ++i) {
            Vector3 axis;
            axis[i] = 1;
            Vector3 a = rotation * axis;
            reach.x += std::fabs(a.x) * halfExtents[i];
            reach.z += std::fabs(a.z) * halfExtents[i];
        }
        // The corner of the level box round the shape, so it may exceed the true reach but never
        // falls short: that same turned cube gives 2 instead of 1.41.
        return std::sqrt(reach.x * reach.x + reach.z * reach.z);
    }
    case Kind::Capsule: {
        Vector3 axis = CapsuleAxis();
        return radius + std::sqrt(axis.x * axis.x + axis.z * axis.z) * CapsuleHalfSegment();
    }
    }
    return 0;
}

bool ColliderShape::OverlapsSphere(Vector3 c, float r) const {
    switch (kind) {
    case Kind::Sphere: {
        float reach = radius + r;
        return (c - center).sqrMagnitude() <= reach * reach;
    }
    case Kind::Box: {
        // In the box's own frame, clamping gives its nearest point. A sphere centre inside clamps
        // to itself, so the distance is 0 and even radius 0 meets.
        Vector3 local = Quaternion::Inverse(rotation) * (c - center);
        Vector3 closest(std::clamp(local.x, -halfExtents.x, halfExtents.x),
                        std::clamp(local.y, -halfExtents.y, halfExtents.y),
                        std::clamp(local.z, -halfExtents.z, halfExtents.z));
        return (local - closest).sqrMagnitude() <= r * r;
    }
    case Kind::Capsule:
        return SegmentMeetsSphere(center, CapsuleAxis(), CapsuleHalfSegment(), radius, c, r);
    }
    return false;
}

} // namespace Engine
