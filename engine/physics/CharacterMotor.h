#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <vector>

namespace Engine {

class PhysicsWorld;
struct PhysicsProxy;

// Kinematic character movement on the ground plane: the capsule collider of its object is moved each
// physics step by the last inputs, relative to the camera's yaw, stopping at walls and sliding along
// them; it turns to face where it walks. Counts as a rigid body for trigger calls.
class CharacterMotor : public Component {
public:
    ~CharacterMotor() override;

    float maxStableMoveSpeed = 10.0f;

    // Axes in -1..1 (their combined length is capped at 1); only the camera's yaw counts. Kept until
    // the next call.
    void SetInputs(float forwardAxis, float rightAxis, Quaternion cameraRotation);
    // Turns to face `direction` (its ground part) at the next step while no move input is given;
    // walking faces the way it walks and drops the look.
    void SetLookInput(Vector3 direction);
    // Teleport; no collision on the way.
    void SetPosition(Vector3 position);
    // What the last step moved, per second.
    Vector3 velocity() const { return _velocity; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void RegisterFields(TypeBinding<CharacterMotor>& b);

private:
    friend class PhysicsWorld;
    // `t` is this motor's own transform, which the physics world keeps at hand.
    void PhysicsMove(PhysicsWorld& physics, float dt, Transform& t);

    Vector3 _moveDirection;
    Vector3 _lookDirection;
    Vector3 _velocity;
    bool _warnedNoCapsule = false;
    PhysicsWorld* _physics = nullptr;
    // Where it stands on the physics world's list of motors.
    size_t _motorSlot = 0;
    // Its colliders in the physics world (ascending creation order), refreshed right after it moves.
    std::vector<PhysicsProxy*> _proxies;
};

} // namespace Engine
