/*
 * Moves a character from camera-relative input, one physics step at a time. SetInputs and
 * SetLookInput only store flat directions; PhysicsMove later turns them into a displacement, lets
 * the physics world adjust it, and writes position and rotation to the transform. The move
 * direction persists between steps until new input replaces it, while a look direction is used up.
 */
#include "engine/physics/CharacterMotor.h"

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace Engine {

CharacterMotor::~CharacterMotor() {
    if (_physics) _physics->RemoveMotor(*this);
}

void CharacterMotor::SetInputs(float forwardAxis, float rightAxis, Quaternion cameraRotation) {
    Vector3 look = Vector3::ProjectOnPlane(cameraRotation * Vector3::forward(), Vector3::up());
    // Looking straight down: the camera's up gives the yaw.
    if (look.sqrMagnitude() < 1e-8f)
        look = Vector3::ProjectOnPlane(cameraRotation * Vector3::up(), Vector3::up());
    look = look.normalized();
    // Still near zero length means no usable heading, so world forward stands in.
    if (look.sqrMagnitude() < 0.5f) look = Vector3::forward();
    // Axes (1, 1) shrink to about 0.71 each, so diagonals are no faster; shorter input keeps its
    // length and walks slower.
    Vector3 input = Vector3::ClampMagnitude(Vector3(rightAxis, 0, forwardAxis), 1.0f);
    _moveDirection = Quaternion::LookRotation(look, Vector3::up()) * input;
    _moveDirection.y = 0;
}

void CharacterMotor::SetLookInput(Vector3 direction) {
    _lookDirection = Vector3::ProjectOnPlane(direction, Vector3::up());
}

void CharacterMotor::SetPosition(Vector3 position) {
    transform().SetPosition(position);
}

void CharacterMotor::PhysicsMove(PhysicsWorld& physics, float dt, Transform& t) {
    // Also keeps the division by dt at the end defined.
    if (dt <= 0) return;
    Vector3 delta = _moveDirection * (maxStableMoveSpeed * dt);
    Vector3 moved = delta;
    if (!physics.MoveMotor(*this, delta, moved) && !_warnedNoCapsule) {
        _warnedNoCapsule = true;
        Log::Error("Physics", "CharacterMotor on \"" + gameObject().name +
                                  "\" has no enabled CapsuleCollider; it moves without collisions");
    }
    if (moved.sqrMagnitude() > 0) t.SetPosition(t.position() + moved);
    // Movement decides the facing before look input does. Clearing the look direction here keeps
    // an old one from turning the character once it stops.
    if (_moveDirection.sqrMagnitude() > 1e-8f) {
        t.SetRotation(Quaternion::LookRotation(_moveDirection));
        _lookDirection = Vector3::zero();
    } else if (_lookDirection.sqrMagnitude() > 1e-8f) {
        t.SetRotation(Quaternion::LookRotation(_lookDirection));
        _lookDirection = Vector3::zero();
    }
    // Taken from the displacement applied, not the one asked for.
    _velocity = moved / dt;
}

void CharacterMotor::OnEnable() {
    world().GetOrAddService<PhysicsWorld>().AddMotor(*this);
}

void CharacterMotor::OnDisable() {
    _velocity = Vector3::zero();
    if (_physics) _physics->RemoveMotor(*this);
}

void CharacterMotor::OnDestroy() {
    if (_physics) _physics->RemoveMotor(*this);
}

void CharacterMotor::RegisterFields(TypeBinding<CharacterMotor>& b) {
    b.Field("maxStableMoveSpeed", &CharacterMotor::maxStableMoveSpeed);
}

} // namespace Engine
