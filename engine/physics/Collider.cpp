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
    shape.center = t.position() + shape.rotation * Vector3::Scale(t.lossyScale(), local);
}

Bounds Collider::bounds() const {
    ColliderShape s = WorldShape();
    Vector3 extents;
    switch (s.kind) {
    case ColliderShape::Kind::Sphere:
        extents = Vector3(s.radius, s.radius, s.radius);
        break;
    case ColliderShape::Kind::Box:
        for (int i = 0; i < 3; ++i) {
            Vector3 axis;
            axis[i] = 1;
            Vector3 a = s.rotation * axis;
            for (int k = 0; k < 3; ++k) extents[k] += std::fabs(a[k]) * s.halfExtents[i];
        }
        break;
    case ColliderShape::Kind::Capsule: {
        Vector3 a = s.CapsuleAxis() * s.CapsuleHalfSegment();
        extents =
            Vector3(std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)) + Vector3(s.radius, s.radius, s.radius);
        break;
    }
    }
    return Bounds(s.center, extents * 2.0f);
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
