#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace Engine {

// A collider's shape in world space, scale applied: what the physics world builds and tests.
struct ColliderShape {
    enum class Kind { Sphere, Box, Capsule };
    Kind kind = Kind::Sphere;
    Vector3 center;
    Quaternion rotation;
    Vector3 halfExtents; // box
    float radius = 0;    // sphere, capsule
    float height = 0;    // capsule, end to end
    int direction = 1;   // capsule axis: 0 x, 1 y, 2 z

    // Same dimensions (pose aside): the built shape can be kept.
    bool SameDimensions(const ColliderShape& o) const {
        return kind == o.kind && halfExtents.x == o.halfExtents.x && halfExtents.y == o.halfExtents.y &&
               halfExtents.z == o.halfExtents.z && radius == o.radius && height == o.height &&
               direction == o.direction;
    }
    // The capsule's axis in world space and the half length of its inner segment.
    Vector3 CapsuleAxis() const;
    float CapsuleHalfSegment() const;
    // Half the size of the world box round the shape. A capsule's half segment (axis times half
    // length) comes from the caller, since the physics world keeps it worked out per move.
    Vector3 BoxExtents(Vector3 capsuleHalfSegment) const;
    // How far the shape reaches up and down from its centre, and across (the radius of the upright
    // cylinder round its centre that holds it; exact for spheres and upright capsules).
    float HalfHeight() const;
    float HorizontalReach() const;
    // Whether the shape meets a sphere (touching counts).
    bool OverlapsSphere(Vector3 sphereCenter, float sphereRadius) const;
    // The same for a capsule whose axis and half segment are already known (a sphere: half 0).
    static bool SegmentMeetsSphere(Vector3 center, Vector3 axis, float half, float radius, Vector3 sphereCenter,
                                   float sphereRadius) {
        float t = Vector3::Dot(sphereCenter - center, axis);
        t = t < -half ? -half : (t > half ? half : t);
        float reach = radius + sphereRadius;
        return (sphereCenter - (center + axis * t)).sqrMagnitude() <= reach * reach;
    }
};

} // namespace Engine
