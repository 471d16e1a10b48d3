/*
 * Forwards static queries to the physics world of the current world and keeps the table of layers
 * that ignore each other. Without a current world, queries find nothing. Ray and sphere casts all
 * end in SphereCastAll, while overlaps go straight to the physics world. The layer table belongs
 * to the process rather than to a world, so it stays as set when the current world changes.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {

// Bit b of row a: layers a and b pass through each other.
std::array<uint32_t, 32> ignoredLayers{};

// Asking for the physics world creates it if the world has none yet, so a null result means only
// that there is no current world.
PhysicsWorld* CurrentPhysics() {
    World* world = World::CurrentOrNull();
    return world ? &PhysicsWorld::Of(*world) : nullptr;
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

} // namespace

Vector3 Physics::gravity() {
    return {0, -9.81f, 0};
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, Collider** buffer, int size, int layerMask) {
    if (!buffer || size <= 0) return 0;
    PhysicsWorld* physics = CurrentPhysics();
    if (!physics) return 0;
    return physics->OverlapSphere(center, radius, layerMask, buffer, size);
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> buffer, int layerMask) {
    return OverlapSphereNonAlloc(center, radius, buffer.data(), static_cast<int>(buffer.size()), layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask) {
    std::vector<Collider*> hits;
    if (PhysicsWorld* physics = CurrentPhysics()) physics->OverlapSphere(center, radius, layerMask, hits);
    return hits;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    // Radius 0 makes the physics world's cast use a ray test instead of sweeping a sphere.
    return SphereCast(origin, 0, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask) {
    // Cleared before the cast so that a miss leaves no values from an earlier hit.
    hit = RaycastHit{};
    // Collects and sorts every hit just to take the first, so its cost grows with the hits along
    // the way. At equal distance the collider created first wins.
    std::vector<RaycastHit> hits = SphereCastAll(origin, radius, direction, maxDistance, layerMask);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask) {
    return SphereCastAll(origin, 0, direction, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                               float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    if (PhysicsWorld* physics = CurrentPhysics()) {
        physics->Cast(origin, direction, radius, maxDistance, layerMask, hits);
    }
    return hits;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Checked before the shifts and array accesses below, which are undefined for layers outside
    // the table; such a call changes nothing.
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
    uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        // Both rows are written so that the order of the arguments never matters: for layers 3 and
        // 5, row 3 gets bit 5 and row 5 gets bit 3. Equal layers set one bit on the diagonal.
        ignoredLayers[layerA] |= bitB;
        ignoredLayers[layerB] |= bitA;
    } else {
        ignoredLayers[layerA] &= ~bitB;
        ignoredLayers[layerB] &= ~bitA;
    }
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (ignoredLayers[layerA] >> layerB) & 1u;
}

// Adds pairs to those already ignored and never clears one. A missing key is no problem and leaves
// the table as it is.
bool Physics::LoadSettings(const nlohmann::json& settings, std::string* error) {
    std::string problems;
    auto fail = [&](const std::string& what) { problems += (problems.empty() ? "" : "; ") + what; };
    if (!settings.is_object()) {
        fail("physics settings must be an object");
    } else if (auto it = settings.find("ignoreLayerCollisions"); it != settings.end()) {
        if (!it->is_array()) {
            fail("\"ignoreLayerCollisions\" must be an array of [layerA, layerB] pairs");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const auto& pair = (*it)[i];
                // The order matters: the type and size checks must pass before the elements are
                // indexed and read as integers.
                bool ok = pair.is_array() && pair.size() == 2 && pair[0].is_number_integer() &&
                          pair[1].is_number_integer() && ValidLayer(pair[0].get<int>()) &&
                          ValidLayer(pair[1].get<int>());
                if (!ok) {
                    fail("\"ignoreLayerCollisions\"[" + std::to_string(i) +
                         "] is not a pair of layers 0..31");
                    // Valid pairs before and after a bad one still take effect, so a false result
                    // can come with a partly applied list.
                    continue;
                }
                IgnoreLayerCollision(pair[0].get<int>(), pair[1].get<int>(), true);
            }
        }
    }
    // Written on success too, which empties any earlier message in the caller's string.
    if (error) *error = problems;
    return problems.empty();
}

void Physics::ResetForTests() {
    ignoredLayers.fill(0);
}

} // namespace Engine
