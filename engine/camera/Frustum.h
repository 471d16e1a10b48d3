#pragma once

#include <array>

#include "engine/core/Bounds.h"
#include "engine/core/Vector.h"

namespace Engine {

class Camera;

// A plane as normal and distance: points p with Dot(normal, p) + distance >= 0 lie on its inner side.
struct Plane {
    Vector3 normal;
    float distance = 0.0f;
    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
};

// The six planes of a camera's view volume, all facing inwards: left, right, bottom, top, near, far.
class GeometryUtility {
public:
    static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
    // True unless the box lies wholly outside one plane (a box near a corner may pass while outside).
    static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
};

} // namespace Engine
