/*
 * Ties a collider's life to the physics world: enabling registers it, while disabling, destroying
 * or deleting takes it out. The physics world sets `_physics` on registration and clears it on
 * removal, so whichever removal comes first does the work and later ones find null. A field
 * assigned while unregistered notifies nobody, since registration reads all fields anyway.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {
uint64_t nextCreationIndex = 1;
}

void ShapeFieldNotice::Changed(Collider* owner) {
    if (owner && owner->_physics) owner->_physics->ColliderChanged(*owner);
}

Collider::Collider() : _creationIndex(nextCreationIndex++) {}

Collider::~Collider() {
    if (_physics) _physics->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody>();
}

void Collider::FillPose(ColliderShape& shape, const Transform& t, Vector3 local) {
    shape.rotation = t.rotation();
    // Scale comes before rotation because `local` is measured along the object's own axes: offset
    // (1, 0, 0) at scale 2 lands 2 units along the turned x axis.
    shape.center = t.position() + shape.rotation * Vector3::Scale(t.lossyScale(), local);
}

Bounds Collider::bounds() const {
    ColliderShape s = WorldShape();
    const Vector3 segment =
        s.kind == ColliderShape::Kind::Capsule ? s.CapsuleAxis() * s.CapsuleHalfSegment() : Vector3();
    return Bounds(s.center, s.BoxExtents(segment) * 2.0f);
}

void Collider::OnEnable() {
    world().GetOrAddService<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (_physics) _physics->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (_physics) _physics->RemoveCollider(*this);
}

} // namespace Engine
