/*
 * Builds the planes that bound a camera's view from its pose and lens, then tests boxes against
 * them. The planes are in world space and fixed at the moment of the call, so they must be
 * computed again once the camera moves or its lens changes.
 */
#include "engine/camera/Frustum.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

// Chooses the distance so that the given point lies on the plane: normal (0, 0, 2) through (0, 0,
// 5) becomes (0, 0, 1) with distance -5.
Plane Through(Vector3 normal, Vector3 point) {
    const Vector3 n = normal.normalized();
    return {n, -Vector3::Dot(n, point)};
}

}  // namespace

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
    const Transform& t = camera.transform();
    const Quaternion r = t.rotation();
    const Vector3 p = t.position();
    const Vector3 right = r * Vector3::right();
    const Vector3 up = r * Vector3::up();
    const Vector3 forward = r * Vector3::forward();
    std::array<Plane, 6> planes;
    if (camera.orthographic) {
        const float halfH = camera.orthographicSize;
        const float halfW = halfH * camera.aspect();
        // Orthographic sides run parallel to forward, so they are shifted out from the centre
        // instead of tilted.
        planes[0] = Through(right, p - right * halfW);
        planes[1] = Through(right * -1.0f, p + right * halfW);
        planes[2] = Through(up, p - up * halfH);
        planes[3] = Through(up * -1.0f, p + up * halfH);
    } else {
        const float tanV = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
        const float tanH = tanV * camera.aspect();
        // Perspective sides all pass through the eye and lean with the view's edges. The left edge
        // runs along forward - right * tanH, at a right angle to this normal; at 90 degrees and
        // aspect 1 the normal points equally right and forward.
        planes[0] = Through(right + forward * tanH, p);
        planes[1] = Through(right * -1.0f + forward * tanH, p);
        planes[2] = Through(up + forward * tanV, p);
        planes[3] = Through(up * -1.0f + forward * tanV, p);
    }
    planes[4] = Through(forward, p + forward * camera.nearClipPlane);
    planes[5] = Through(forward * -1.0f, p + forward * camera.farClipPlane);
    return planes;
}

bool GeometryUtility::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
    for (const Plane& plane : planes) {
        // The box corner furthest along the plane's normal.
        const Vector3 e = bounds.extents;
        const Vector3 n = plane.normal;
        const Vector3 corner = bounds.center + Vector3(n.x >= 0 ? e.x : -e.x, n.y >= 0 ? e.y : -e.y, n.z >= 0 ? e.z : -e.z);
        // If even this corner is outside, the whole box is. A corner exactly on the plane gives 0
        // and counts as inside.
        if (plane.GetDistanceToPoint(corner) < 0.0f) return false;
    }
    return true;
}

} // namespace Engine
