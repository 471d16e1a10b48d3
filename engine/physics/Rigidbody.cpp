/*
 * Buffers what callers ask of a body between physics steps. Forces, move targets and assigned
 * velocities are stored in fields with flags, while PhysicsWorld, a friend class, has direct
 * access to them. Teleports go straight to the transform instead. Enabling registers the body with
 * the world.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace Engine {

// Repeats the removal done on disable and destroy, because a world still holding this body would
// be left with a dangling reference.
Rigidbody::~Rigidbody() {
    if (_physics) _physics->RemoveBody(*this);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (_isKinematic == value) return;
    _isKinematic = value;
    if (value) {
        // Forces queued while dynamic are dropped, so they cannot act if the body turns dynamic
        // again later.
        _pendingDeltaV = Vector3::zero();
        _pendingAcceleration = Vector3::zero();
    }
    if (_physics) _physics->BodyModeChanged(*this);
}

void Rigidbody::SetVelocity(Vector3 v) {
    _velocity = v;
    _velocitySet = true;
}

void Rigidbody::SetAngularVelocity(Vector3 v) {
    _angularVelocity = v;
    _angularVelocitySet = true;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (_isKinematic) return;
    // A zero or negative mass counts as 1, which avoids dividing by zero. Force 10 on mass 2 adds
    // 5, on mass 0 it adds 10. Calls accumulate.
    float m = mass > 0 ? mass : 1.0f;
    switch (mode) {
    case ForceMode::Force:
        _pendingAcceleration += force / m;
        break;
    case ForceMode::Acceleration:
        _pendingAcceleration += force;
        break;
    case ForceMode::Impulse:
        _pendingDeltaV += force / m;
        break;
    case ForceMode::VelocityChange:
        _pendingDeltaV += force;
        break;
    }
}

void Rigidbody::MovePosition(Vector3 position) {
    _movePosition = position;
    _hasMovePosition = true;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    _moveRotation = rotation.normalized();
    _hasMoveRotation = true;
}

Vector3 Rigidbody::position() const {
    return transform().position();
}
void Rigidbody::SetPosition(Vector3 position) {
    // Cancels an earlier MovePosition, whose target would otherwise still be marked as waiting
    // after the teleport.
    _hasMovePosition = false;
    transform().SetPosition(position);
}
Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}
void Rigidbody::SetRotation(Quaternion rotation) {
    _hasMoveRotation = false;
    transform().SetRotation(rotation);
}

void Rigidbody::OnEnable() {
    world().GetOrAddService<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (_physics) _physics->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    if (_physics) _physics->RemoveBody(*this);
}

void Rigidbody::RegisterFields(TypeBinding<Rigidbody>& b) {
    b.Field("mass", &Rigidbody::mass);
    b.Field("drag", &Rigidbody::drag);
    b.Field("angularDrag", &Rigidbody::angularDrag);
    b.Field("useGravity", &Rigidbody::useGravity);
    // Goes through the setter, so loading the field also clears pending forces and informs the
    // world.
    b.Field("isKinematic", [](Rigidbody& rb, const nlohmann::json& v, LoadContext& ctx) {
        bool value = false;
        ReadField(v, value, ctx);
        rb.SetIsKinematic(value);
    });
}

} // namespace Engine
