#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Bounds.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ShapeField.h"
#include "engine/scene/Component.h"

namespace Engine {

class PhysicsWorld;
class Transform;
class Rigidbody;
struct PhysicsProxy;

// Base of the collider shapes. A collider takes part in physics while it is active and enabled; its
// layer is its object's layer. Without a rigid body on itself or an ancestor it is static.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    ShapeField<bool> isTrigger{this, false};
    // Offset of the shape in the object's local space.
    ShapeField<Vector3> center{this, Vector3()};

    int layer() const { return gameObject().layer(); }
    // World-space box around the shape.
    Bounds bounds() const;
    // The rigid body the collider moves with (on itself or an ancestor), null when static.
    Rigidbody* attachedRigidbody() const;
    // Ascending with construction; orders query results.
    uint64_t creationIndex() const { return _creationIndex; }

    // The shape in world space from the current transform.
    virtual ColliderShape WorldShape() const = 0;
    // The shape's own fields (centre, sizes), compared to see whether the shape changed.
    virtual std::array<float, 8> LocalParams() const = 0;
    // The world shape from a copy of LocalParams and the transform, so that the physics can redo it
    // after a move without reading the collider again; WorldShape() is this on the collider's own.
    using ShapeBuilder = ColliderShape (*)(const std::array<float, 8>& params, const Transform& t);
    virtual ShapeBuilder shapeBuilder() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Position and rotation of the centre (`local` in the object's space) in world space.
    static void FillPose(ColliderShape& shape, const Transform& t, Vector3 local);

private:
    friend class PhysicsWorld;
    friend void ShapeFieldNotice::Changed(Collider* owner);
    uint64_t _creationIndex;
    PhysicsWorld* _physics = nullptr;
    PhysicsProxy* _proxy = nullptr;
};

} // namespace Engine
