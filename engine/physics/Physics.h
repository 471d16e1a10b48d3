#pragma once

#include <limits>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Vector.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class Collider;

// Physics queries on the current world's present state (triggers included), the layer collision
// matrix and gravity. Masks select layers by bit; the default is every layer.
class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();

    // Writes up to `size` colliders meeting the sphere into `buffer`, in ascending creation order, and
    // returns how many were written.
    static int OverlapSphereNonAlloc(Vector3 center, float radius, Collider** buffer, int size,
                                     int layerMask = LayerMask::Everything);
    static int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> buffer,
                                     int layerMask = LayerMask::Everything);
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                                int layerMask = LayerMask::Everything);

    // The nearest hit along the ray or swept sphere; false (and an empty hit) when none.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = LayerMask::Everything);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int layerMask = LayerMask::Everything);
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = LayerMask::Everything);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                              int layerMask = LayerMask::Everything);
    static std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                                 float maxDistance = Infinity,
                                                 int layerMask = LayerMask::Everything);

    // Layers whose colliders pass through each other and never pair in triggers (all collide at first).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Reads {"ignoreLayerCollisions": [[a, b], ...]}; a bad entry is reported and skipped, returns false.
    static bool LoadSettings(const nlohmann::json& settings, std::string* error = nullptr);

    static void ResetForTests();
};

} // namespace Engine
