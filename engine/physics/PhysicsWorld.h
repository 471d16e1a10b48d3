#pragma once

#include <memory>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class World;
class Collider;
class Rigidbody;
class CharacterMotor;

// The physics state of one engine world (a world service): the colliders, bodies and motors that are
// active, stepped in each fixed step (FrameSlot::PhysicsStep), then trigger calls. Queries go through
// Physics; the components register themselves.
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world's physics (made on first use), without a service look-up when asked again.
    static PhysicsWorld& Of(World& world);

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyModeChanged(Rigidbody& body);
    void AddMotor(CharacterMotor& motor);
    void RemoveMotor(CharacterMotor& motor);

    // One fixed step of `dt` seconds: motors, bodies, then trigger calls.
    void Step(float dt);
    // Brings the physics state up to date with what changed since the last sync: moved transforms,
    // assigned collider fields, re-layered and re-parented objects, added and removed components.
    void Sync();
    // A collider field was assigned: read the collider again at the next sync.
    void ColliderChanged(Collider& collider);

    // Colliders meeting the sphere whose layer is in the mask, in ascending creation order.
    void OverlapSphere(Vector3 center, float radius, int mask, std::vector<Collider*>& out);
    // The same into a caller's buffer: the first `size` of them; returns how many were written.
    int OverlapSphere(Vector3 center, float radius, int mask, Collider** buffer, int size);
    // Hits of a ray (sphereRadius 0) or a swept sphere, nearest first.
    void Cast(Vector3 origin, Vector3 direction, float sphereRadius, float maxDistance, int mask,
              std::vector<RaycastHit>& out);
    // The part of `delta` the motor's capsule can move before meeting a wall, sliding along walls.
    Vector3 MoveCharacter(CharacterMotor& motor, Collider& capsule, Vector3 delta);
    // The same with the capsule collider GetComponent finds on the motor's object, into `moved`;
    // false, `moved` untouched, when there is none or it is disabled.
    bool MoveMotor(CharacterMotor& motor, Vector3 delta, Vector3& moved);

    size_t colliderCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine
