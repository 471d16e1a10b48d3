#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

class PhysicsWorld;
struct PhysicsBody;

// How AddForce reads its vector: a force or an acceleration act over the step; an impulse or a
// velocity change act at once (mass is ignored by the acceleration and velocity-change modes).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Makes the colliders on its object and descendants move as one body. Dynamic bodies fall and collide
// and write their pose to the transform after each step; kinematic ones follow MovePosition/MoveRotation
// and transform changes, and push dynamic bodies.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;

    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool value);

    Vector3 velocity() const { return _velocity; }
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(Vector3 v);

    // Ignored on kinematic bodies; applied in the next step.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

    // Kinematic moves, reached in the next step (with the velocity that gets there).
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // Teleports: the transform is placed now, the body follows before the next step or query.
    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void RegisterFields(TypeBinding<Rigidbody>& b);

private:
    friend class PhysicsWorld;
    bool _isKinematic = false;
    Vector3 _velocity;
    Vector3 _angularVelocity;
    bool _velocitySet = false;
    bool _angularVelocitySet = false;
    // Velocity to add at the next step, and acceleration to apply over it.
    Vector3 _pendingDeltaV;
    Vector3 _pendingAcceleration;
    bool _hasMovePosition = false;
    bool _hasMoveRotation = false;
    Vector3 _movePosition;
    Quaternion _moveRotation;
    PhysicsWorld* _physics = nullptr;
    PhysicsBody* _body = nullptr;
};

} // namespace Engine
