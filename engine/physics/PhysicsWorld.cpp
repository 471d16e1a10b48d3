#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <btBulletDynamicsCommon.h>

namespace Engine {

namespace {

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
btTransform Pose(Vector3 p, Quaternion q) {
    return btTransform(ToBt(q.normalized()), ToBt(p));
}

// What a Bullet object's user index says it stands for.
enum ObjectKind { KindProxy = 1, KindBody = 2 };

// Bullet rays lose precision far out; no level is this large.
constexpr float MaxCastDistance = 1e5f;
// Gap the character keeps from walls so that its next sweep starts outside them.
constexpr float CharacterSkin = 0.01f;
// Surfaces steeper than this (normal's vertical part) are ground or ceiling, not walls.
constexpr float WallMaxNormalY = 0.7f;

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
    constexpr float minSize = 1e-4f;
    switch (s.kind) {
    case ColliderShape::Kind::Sphere:
        return std::make_unique<btSphereShape>(std::max(s.radius, minSize));
    case ColliderShape::Kind::Box: {
        Vector3 h(std::max(s.halfExtents.x, minSize), std::max(s.halfExtents.y, minSize),
                  std::max(s.halfExtents.z, minSize));
        auto box = std::make_unique<btBoxShape>(ToBt(h));
        // The margin lies inside the box; thin boxes need a thinner one.
        box->setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.5f));
        return box;
    }
    case ColliderShape::Kind::Capsule: {
        float r = std::max(s.radius, minSize);
        float segment = std::max(0.0f, s.height - 2.0f * r);
        if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(r, segment);
        if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, segment);
        return std::make_unique<btCapsuleShape>(r, segment);
    }
    }
    return nullptr;
}

} // namespace

struct PhysicsBody;

// A collider's object in the Bullet world. It answers queries and triggers; a static solid one also
// stands in the simulation.
struct PhysicsProxy {
    Collider* collider = nullptr;
    // Cached: the sync before every query reads them for each collider.
    Transform* transform = nullptr;
    GameObject* gameObject = nullptr;
    uint64_t index = 0;
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
    ColliderShape world;
    std::array<float, 8> params{};
    uint64_t version = ~uint64_t(0);
    int layer = 0;
    bool trigger = false;
    PhysicsBody* body = nullptr;
    CharacterMotor* motor = nullptr;
    // Pose in the body's frame, as its compound shape holds it.
    Vector3 relPosition;
    Quaternion relRotation;

    bool solidStatic() const { return !trigger && !body; }
    bool dynamicSide() const { return body || motor; }
};

// A rigid body: one Bullet body whose compound shape holds the solid colliders attached to it.
struct PhysicsBody {
    Rigidbody* rb = nullptr;
    btEmptyShape empty;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btRigidBody> body;
    std::vector<PhysicsProxy*> colliders;
    uint64_t version = ~uint64_t(0);
    bool kinematic = false;
    bool rebuild = true;
    bool hasSolid = false;
    bool kinematicMoved = false;
    float mass = -1;
    bool useGravity = true;
};

struct PhysicsWorld::Impl {
    // The simulation pairs only bodies with solid colliders; query-only objects never pair.
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return SimulationPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                  static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    World& world;
    PhysicsWorld& owner;
    int hook = 0;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;

    // In ascending creation order.
    std::vector<PhysicsProxy*> proxies;
    std::vector<PhysicsBody*> bodies;
    std::vector<CharacterMotor*> motors;
    bool attachDirty = false;

    struct TriggerPair {
        Ref<Collider> a, b;
    };
    std::map<std::pair<uint64_t, uint64_t>, TriggerPair> triggerPairs;

    Impl(World& w, PhysicsWorld& o) : world(w), owner(o) {
        dynamics.setGravity(ToBt(Physics::gravity()));
        dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    }

    ~Impl() {
        for (auto* p : proxies) {
            dynamics.removeCollisionObject(&p->object);
            p->collider->_physics = nullptr;
            p->collider->_proxy = nullptr;
            delete p;
        }
        for (auto* b : bodies) {
            dynamics.removeRigidBody(b->body.get());
            b->rb->_physics = nullptr;
            b->rb->_body = nullptr;
            delete b;
        }
        for (auto* m : motors) m->_physics = nullptr;
    }

    static PhysicsProxy* ProxyOf(const btCollisionObject* o) {
        return o->getUserIndex() == KindProxy ? static_cast<PhysicsProxy*>(o->getUserPointer()) : nullptr;
    }
    static PhysicsBody* BodyOf(const btCollisionObject* o) {
        return o->getUserIndex() == KindBody ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
    }

    static bool SimulationPair(const btCollisionObject* a, const btCollisionObject* b) {
        PhysicsBody* ba = BodyOf(a);
        PhysicsBody* bb = BodyOf(b);
        if (!ba && !bb) return false;
        if (!ba) {
            std::swap(a, b);
            std::swap(ba, bb);
        }
        if (!ba->hasSolid) return false;
        int layerA = ba->rb->gameObject().layer();
        int layerB = 0;
        if (bb) {
            if (!bb->hasSolid || (ba->kinematic && bb->kinematic)) return false;
            layerB = bb->rb->gameObject().layer();
        } else {
            PhysicsProxy* p = ProxyOf(b);
            if (!p || !p->solidStatic() || ba->kinematic) return false;
            layerB = p->layer;
        }
        return !Physics::GetIgnoreLayerCollision(layerA, layerB);
    }

    // --- registration ---

    void AddCollider(Collider& c) {
        if (c._physics) return;
        auto* p = new PhysicsProxy();
        p->collider = &c;
        p->transform = &c.transform();
        p->gameObject = &c.gameObject();
        p->index = c.creationIndex();
        p->object.setUserIndex(KindProxy);
        p->object.setUserPointer(p);
        auto at = std::lower_bound(proxies.begin(), proxies.end(), p->index,
                                   [](const PhysicsProxy* q, uint64_t i) { return q->index < i; });
        proxies.insert(at, p);
        c._physics = &owner;
        c._proxy = p;
        attachDirty = true;
        Refresh(*p, true);
    }

    void RemoveCollider(Collider& c) {
        PhysicsProxy* p = c._proxy;
        c._physics = nullptr;
        c._proxy = nullptr;
        if (!p) return;
        proxies.erase(std::find(proxies.begin(), proxies.end(), p));
        for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
            if (it->first.first == p->index || it->first.second == p->index) {
                it = triggerPairs.erase(it);
            } else {
                ++it;
            }
        }
        if (p->body) {
            auto& list = p->body->colliders;
            list.erase(std::remove(list.begin(), list.end(), p), list.end());
            p->body->rebuild = true;
        }
        if (p->solidStatic()) WakeBodies();
        if (p->object.getBroadphaseHandle()) dynamics.removeCollisionObject(&p->object);
        delete p;
    }

    void AddBody(Rigidbody& rb) {
        if (rb._physics) return;
        auto* b = new PhysicsBody();
        b->rb = &rb;
        b->kinematic = rb._isKinematic;
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &b->empty);
        b->body = std::make_unique<btRigidBody>(info);
        b->body->setUserIndex(KindBody);
        b->body->setUserPointer(b);
        b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        Transform& t = rb.transform();
        btTransform pose = Pose(t.position(), t.rotation());
        b->body->setWorldTransform(pose);
        b->body->setInterpolationWorldTransform(pose);
        b->version = t.version();
        b->body->setLinearVelocity(ToBt(rb._velocity));
        b->body->setAngularVelocity(ToBt(rb._angularVelocity));
        bodies.push_back(b);
        rb._physics = &owner;
        rb._body = b;
        attachDirty = true;
        ApplyMode(*b);
    }

    void RemoveBody(Rigidbody& rb) {
        PhysicsBody* b = rb._body;
        rb._physics = nullptr;
        rb._body = nullptr;
        if (!b) return;
        bodies.erase(std::find(bodies.begin(), bodies.end(), b));
        for (auto* p : proxies) {
            if (p->body == b) p->body = nullptr;
        }
        attachDirty = true;
        dynamics.removeRigidBody(b->body.get());
        delete b;
    }

    void AddMotor(CharacterMotor& m) {
        if (m._physics) return;
        motors.push_back(&m);
        m._physics = &owner;
        attachDirty = true;
    }

    void RemoveMotor(CharacterMotor& m) {
        if (!m._physics) return;
        m._physics = nullptr;
        motors.erase(std::remove(motors.begin(), motors.end(), &m), motors.end());
        for (auto* p : proxies) {
            if (p->motor == &m) p->motor = nullptr;
        }
        attachDirty = true;
    }

    // --- keeping Bullet up to date ---

    void WakeBodies() {
        for (auto* b : bodies) {
            if (!b->kinematic) b->body->activate(true);
        }
    }

    // Re-enters an object so that its cached pairs follow a new shape or role.
    void Reinsert(PhysicsProxy& p) {
        if (p.object.getBroadphaseHandle()) dynamics.removeCollisionObject(&p.object);
        dynamics.addCollisionObject(&p.object);
    }

    // Reads the collider; rebuilds what changed. `force` for a new proxy.
    void Refresh(PhysicsProxy& p, bool force) {
        Collider& c = *p.collider;
        uint64_t version = p.transform->version();
        int layer = p.gameObject->layer();
        bool trigger = c.isTrigger;
        auto params = c.LocalParams();
        bool roleChanged = force || layer != p.layer || trigger != p.trigger;
        if (!roleChanged && version == p.version && params == p.params) return;
        // A new parent may bring or take away a body or a motor.
        if (version != p.version &&
            (FindBody(c.gameObject()) != p.body || FindMotor(c.gameObject()) != p.motor)) {
            attachDirty = true;
        }
        bool wasSolidStatic = p.solidStatic();
        p.version = version;
        p.params = params;
        p.layer = layer;
        p.trigger = trigger;
        ColliderShape shape = c.WorldShape();
        bool newShape = !p.shape || !shape.SameDimensions(p.world);
        p.world = shape;
        if (newShape) {
            p.shape = MakeShape(shape);
            p.object.setCollisionShape(p.shape.get());
        }
        p.object.setWorldTransform(Pose(shape.center, shape.rotation));
        if (roleChanged || newShape) {
            Reinsert(p);
        } else {
            dynamics.updateSingleAabb(&p.object);
        }
        if (wasSolidStatic || p.solidStatic()) WakeBodies();
        if (p.body) CheckRelativePose(p, roleChanged || newShape);
    }

    static void RelativePose(const PhysicsProxy& p, const PhysicsBody& b, Vector3& pos, Quaternion& rot) {
        Transform& t = b.rb->transform();
        Quaternion inv = Quaternion::Inverse(t.rotation());
        pos = inv * (p.world.center - t.position());
        rot = inv * p.world.rotation;
    }

    void CheckRelativePose(PhysicsProxy& p, bool changed) {
        Vector3 pos;
        Quaternion rot;
        RelativePose(p, *p.body, pos, rot);
        if (changed || (pos - p.relPosition).sqrMagnitude() > 1e-8f ||
            Quaternion::Dot(rot, p.relRotation) < 1.0f - 1e-6f) {
            p.body->rebuild = true;
        }
    }

    static PhysicsBody* FindBody(const GameObject& object) {
        for (const GameObject* o = &object; o; o = o->ParentObject()) {
            for (auto* rb : o->GetComponents<Rigidbody>()) {
                if (rb->_body) return rb->_body;
            }
        }
        return nullptr;
    }
    static CharacterMotor* FindMotor(const GameObject& object) {
        for (const GameObject* o = &object; o; o = o->ParentObject()) {
            for (auto* m : o->GetComponents<CharacterMotor>()) {
                if (m->_physics) return m;
            }
        }
        return nullptr;
    }

    void RecomputeAttachments() {
        attachDirty = false;
        std::vector<std::vector<PhysicsProxy*>> lists(bodies.size());
        for (auto* p : proxies) {
            p->motor = FindMotor(p->collider->gameObject());
            PhysicsBody* body = FindBody(p->collider->gameObject());
            if (body != p->body) {
                bool wasSolidStatic = p->solidStatic();
                p->body = body;
                Reinsert(*p);
                if (wasSolidStatic || p->solidStatic()) WakeBodies();
            }
        }
        for (size_t i = 0; i < bodies.size(); ++i) {
            for (auto* p : proxies) {
                if (p->body == bodies[i]) lists[i].push_back(p);
            }
            if (lists[i] != bodies[i]->colliders) {
                bodies[i]->colliders = std::move(lists[i]);
                bodies[i]->rebuild = true;
            }
        }
    }

    void RebuildShape(PhysicsBody& b) {
        b.rebuild = false;
        b.compound = std::make_unique<btCompoundShape>(false);
        b.childShapes.clear();
        for (auto* p : b.colliders) {
            RelativePose(*p, b, p->relPosition, p->relRotation);
            if (p->trigger) continue;
            b.childShapes.push_back(MakeShape(p->world));
            b.compound->addChildShape(Pose(p->relPosition, p->relRotation), b.childShapes.back().get());
        }
        b.hasSolid = !b.childShapes.empty();
        b.body->setCollisionShape(b.hasSolid ? static_cast<btCollisionShape*>(b.compound.get()) : &b.empty);
        ApplyMode(b);
    }

    // Mass, kinematic flag and gravity into Bullet; re-enters the body so that its pairs start afresh.
    void ApplyMode(PhysicsBody& b) {
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        if (body.getBroadphaseHandle()) dynamics.removeRigidBody(&body);
        b.kinematic = rb._isKinematic;
        b.mass = rb.mass;
        b.useGravity = rb.useGravity;
        if (b.kinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            float mass = std::max(rb.mass, 1e-6f);
            btVector3 inertia(0, 0, 0);
            if (b.hasSolid) {
                b.compound->calculateLocalInertia(mass, inertia);
            } else {
                inertia = btVector3(1, 1, 1) * (0.1f * mass);
            }
            body.setMassProps(mass, inertia);
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body.forceActivationState(ACTIVE_TAG);
        }
        body.updateInertiaTensor();
        dynamics.addRigidBody(&body);
        body.setGravity(b.useGravity && !b.kinematic ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
        body.activate(true);
    }

    void SyncBody(PhysicsBody& b) {
        Rigidbody& rb = *b.rb;
        if (b.rebuild) RebuildShape(b);
        if (rb._isKinematic != b.kinematic || rb.mass != b.mass || rb.useGravity != b.useGravity)
            ApplyMode(b);
        Transform& t = rb.transform();
        uint64_t version = t.version();
        if (version != b.version) {
            btTransform pose = Pose(t.position(), t.rotation());
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
            dynamics.updateSingleAabb(b.body.get());
            b.body->activate(true);
            b.version = version;
        }
        if (rb._velocitySet || rb._angularVelocitySet) {
            if (!b.kinematic) {
                if (rb._velocitySet) b.body->setLinearVelocity(ToBt(rb._velocity));
                if (rb._angularVelocitySet) b.body->setAngularVelocity(ToBt(rb._angularVelocity));
                b.body->activate(true);
            }
            rb._velocitySet = rb._angularVelocitySet = false;
        }
    }

    void Sync() {
        for (auto* p : proxies) Refresh(*p, false);
        if (attachDirty) RecomputeAttachments();
        for (auto* b : bodies) SyncBody(*b);
    }

    // --- the step ---

    void MoveMotors(float dt) {
        if (motors.empty()) return;
        std::vector<Ref<CharacterMotor>> list(motors.begin(), motors.end());
        for (auto& ref : list) {
            CharacterMotor* m = ref.Get();
            if (!m || !m->_physics) continue;
            World::Guard("CharacterMotor", [&] { m->PhysicsMove(owner, dt); });
            // The next motor sees this one where it stands now.
            for (auto* p : proxies) {
                if (p->motor == m) Refresh(*p, false);
            }
        }
    }

    void BeforeStep(float dt) {
        for (auto* b : bodies) {
            Rigidbody& rb = *b->rb;
            btRigidBody& body = *b->body;
            btTransform pose = body.getWorldTransform();
            bool moved = rb._hasMovePosition || rb._hasMoveRotation;
            if (rb._hasMovePosition) pose.setOrigin(ToBt(rb._movePosition));
            if (rb._hasMoveRotation) pose.setRotation(ToBt(rb._moveRotation));
            rb._hasMovePosition = rb._hasMoveRotation = false;
            b->kinematicMoved = b->kinematic && moved;
            if (b->kinematic) {
                // Bullet derives the velocity that reaches the new pose in this step.
                body.setWorldTransform(pose);
                continue;
            }
            if (moved) {
                body.setWorldTransform(pose);
                body.setInterpolationWorldTransform(pose);
            }
            Vector3 dv = rb._pendingDeltaV + rb._pendingAcceleration * dt;
            rb._pendingDeltaV = rb._pendingAcceleration = Vector3::zero();
            if (dv.sqrMagnitude() > 0 || moved) body.activate(true);
            if (!body.isActive()) continue;
            Vector3 v = FromBt(body.getLinearVelocity()) + dv;
            Vector3 w = FromBt(body.getAngularVelocity());
            if (rb.drag > 0) v *= 1.0f / (1.0f + rb.drag * dt);
            if (rb.angularDrag > 0) w *= 1.0f / (1.0f + rb.angularDrag * dt);
            body.setLinearVelocity(ToBt(v));
            body.setAngularVelocity(ToBt(w));
        }
    }

    void AfterStep() {
        for (auto* b : bodies) {
            Rigidbody& rb = *b->rb;
            btRigidBody& body = *b->body;
            Transform& t = rb.transform();
            if (b->kinematic) {
                rb._velocity = b->kinematicMoved ? FromBt(body.getLinearVelocity()) : Vector3::zero();
                rb._angularVelocity = b->kinematicMoved ? FromBt(body.getAngularVelocity()) : Vector3::zero();
                if (!b->kinematicMoved) continue;
            } else {
                rb._velocity = FromBt(body.getLinearVelocity());
                rb._angularVelocity = FromBt(body.getAngularVelocity());
                // A sleeping body has not moved.
                if (!body.isActive()) continue;
            }
            const btTransform& pose = body.getWorldTransform();
            t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
            b->version = t.version();
        }
    }

    void Step(float dt) {
        if (dt <= 0) return;
        Sync();
        if (!motors.empty()) {
            MoveMotors(dt);
            Sync();
        }
        BeforeStep(dt);
        dynamics.stepSimulation(dt, 0, dt);
        AfterStep();
        Sync();
        UpdateTriggers();
    }

    // --- triggers ---

    struct ContactCollector : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* self;
        std::vector<PhysicsProxy*> hits;
        explicit ContactCollector(const btCollisionObject* s) : self(s) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o != self && ProxyOf(o);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (cp.getDistance() > 0) return 0;
            const btCollisionObject* other =
                w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
            if (auto* p = ProxyOf(other)) hits.push_back(p);
            return 0;
        }
    };

    void UpdateTriggers() {
        std::map<std::pair<uint64_t, uint64_t>, TriggerPair> now;
        for (auto* p : proxies) {
            if (!p->trigger) continue;
            ContactCollector collector(&p->object);
            dynamics.contactTest(&p->object, collector);
            for (auto* o : collector.hits) {
                if (&o->collider->gameObject() == &p->collider->gameObject()) continue;
                if (p->body && p->body == o->body) continue;
                if (!p->dynamicSide() && !o->dynamicSide()) continue;
                if (Physics::GetIgnoreLayerCollision(p->layer, o->layer)) continue;
                auto key = std::minmax(p->index, o->index);
                now.try_emplace(key, TriggerPair{p->collider, o->collider});
            }
        }
        enum class Kind { Enter, Stay, Exit };
        struct Event {
            Kind kind;
            TriggerPair pair;
        };
        std::vector<Event> events;
        auto old = triggerPairs.begin();
        auto fresh = now.begin();
        // Both maps are ordered by pair key: one merge gives every event in a reproducible order.
        while (old != triggerPairs.end() || fresh != now.end()) {
            if (fresh == now.end() || (old != triggerPairs.end() && old->first < fresh->first)) {
                events.push_back({Kind::Exit, old->second});
                ++old;
            } else if (old == triggerPairs.end() || fresh->first < old->first) {
                events.push_back({Kind::Enter, fresh->second});
                ++fresh;
            } else {
                events.push_back({Kind::Stay, fresh->second});
                ++old;
                ++fresh;
            }
        }
        triggerPairs = std::move(now);
        for (auto& e : events) Dispatch(e.kind, e.pair);
    }

    static bool Live(const Ref<Collider>& c) { return c && c->_physics; }

    template <class K> static void Dispatch(K kind, const TriggerPair& pair) {
        Send(kind, pair.a, pair.b);
        Send(kind, pair.b, pair.a);
    }

    // Calls every enabled component on `to`'s object with `other`, as long as both stay in the world.
    template <class K> static void Send(K kind, const Ref<Collider>& to, const Ref<Collider>& other) {
        if (!Live(to) || !Live(other)) return;
        GameObject& object = to->gameObject();
        for (size_t i = 0; i < object.components().size(); ++i) {
            if (!Live(to) || !Live(other)) return;
            Component* c = object.components()[i].get();
            if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
            Collider& o = *other.Get();
            switch (static_cast<int>(kind)) {
            case 0:
                World::Guard("OnTriggerEnter", [&] { c->OnTriggerEnter(o); });
                break;
            case 1:
                World::Guard("OnTriggerStay", [&] { c->OnTriggerStay(o); });
                break;
            default:
                World::Guard("OnTriggerExit", [&] { c->OnTriggerExit(o); });
                break;
            }
        }
    }

    // --- queries ---

    struct AabbCollector : btBroadphaseAabbCallback {
        std::vector<PhysicsProxy*> hits;
        int mask = 0;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (p && LayerMask::Contains(mask, p->layer)) hits.push_back(p);
            return true;
        }
    };

    void OverlapSphere(Vector3 center, float radius, int mask, std::vector<Collider*>& out) {
        out.clear();
        if (!(radius >= 0)) return;
        Sync();
        AabbCollector collector;
        collector.mask = mask;
        Vector3 r(radius, radius, radius);
        broadphase.aabbTest(ToBt(center - r), ToBt(center + r), collector);
        std::sort(collector.hits.begin(), collector.hits.end(),
                  [](const PhysicsProxy* a, const PhysicsProxy* b) { return a->index < b->index; });
        for (auto* p : collector.hits) {
            if (p->world.OverlapsSphere(center, radius)) out.push_back(p->collider);
        }
    }

    struct RayCollector : btCollisionWorld::RayResultCallback {
        int mask = 0;
        std::vector<std::pair<PhysicsProxy*, btCollisionWorld::LocalRayResult>> hits;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return p && LayerMask::Contains(mask, p->layer);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            if (!normalInWorldSpace) {
                r.m_hitNormalLocal = r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            }
            hits.emplace_back(ProxyOf(r.m_collisionObject), r);
            return m_closestHitFraction;
        }
    };

    struct SweepCollector : btCollisionWorld::ConvexResultCallback {
        std::function<bool(const PhysicsProxy&)> accept;
        struct Hit {
            PhysicsProxy* proxy;
            float fraction;
            Vector3 point, normal;
        };
        std::vector<Hit> hits;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return p && accept(*p);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            btVector3 n = r.m_hitNormalLocal;
            if (!normalInWorldSpace) n = r.m_hitCollisionObject->getWorldTransform().getBasis() * n;
            hits.push_back(
                {ProxyOf(r.m_hitCollisionObject), r.m_hitFraction, FromBt(r.m_hitPointLocal), FromBt(n)});
            return m_closestHitFraction;
        }
    };

    void Cast(Vector3 origin, Vector3 direction, float sphereRadius, float maxDistance, int mask,
              std::vector<RaycastHit>& out) {
        out.clear();
        Vector3 dir = direction.normalized();
        float distance = std::min(maxDistance, MaxCastDistance);
        if (dir.sqrMagnitude() == 0 || !(distance > 0) || !(sphereRadius >= 0)) return;
        Sync();
        Vector3 end = origin + dir * distance;
        if (sphereRadius == 0) {
            RayCollector collector;
            collector.mask = mask;
            dynamics.rayTest(ToBt(origin), ToBt(end), collector);
            for (auto& [p, r] : collector.hits) {
                float d = r.m_hitFraction * distance;
                out.push_back({origin + dir * d, FromBt(r.m_hitNormalLocal).normalized(), d, p->collider});
            }
        } else {
            SweepCollector collector;
            collector.accept = [mask](const PhysicsProxy& p) { return LayerMask::Contains(mask, p.layer); };
            btSphereShape sphere(sphereRadius);
            dynamics.convexSweepTest(&sphere, Pose(origin, Quaternion::identity()),
                                     Pose(end, Quaternion::identity()), collector);
            for (auto& h : collector.hits) {
                out.push_back({h.point, h.normal.normalized(), h.fraction * distance, h.proxy->collider});
            }
        }
        std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
            if (a.distance != b.distance) return a.distance < b.distance;
            return a.collider->creationIndex() < b.collider->creationIndex();
        });
    }

    // --- the character ---

    // What stops the character: solid colliders not its own that do not move as dynamic bodies.
    static bool Blocks(const PhysicsProxy& p, const CharacterMotor& m, int layer) {
        if (p.trigger || p.motor == &m) return false;
        if (p.body && !p.body->kinematic) return false;
        return !Physics::GetIgnoreLayerCollision(layer, p.layer);
    }

    struct PenetrationCollector : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* self;
        std::function<bool(const PhysicsProxy&)> accept;
        Vector3 push;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return p && accept(*p);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            float depth = -cp.getDistance();
            if (depth <= 0) return 0;
            // The normal points from the second object to the first.
            Vector3 n = FromBt(cp.m_normalWorldOnB);
            if (w0->getCollisionObject() != self) n = -n;
            n.y = 0;
            if (n.sqrMagnitude() < (1 - WallMaxNormalY * WallMaxNormalY)) return 0;
            Vector3 step = n.normalized() * depth;
            // Deepest push per axis, so two contacts on one wall do not add up.
            for (int i = 0; i < 3; ++i) {
                if (std::fabs(step[i]) > std::fabs(push[i])) push[i] = step[i];
            }
            return 0;
        }
    };

    Vector3 MoveCharacter(CharacterMotor& motor, Collider& capsule, Vector3 delta) {
        ColliderShape shape = capsule.WorldShape();
        int layer = capsule.layer();
        auto accept = [&](const PhysicsProxy& p) { return Blocks(p, motor, layer); };
        std::unique_ptr<btCollisionShape> bt = MakeShape(shape);
        auto* convex = static_cast<btConvexShape*>(bt.get());
        Vector3 start = shape.center;
        Vector3 pos = start;

        // Out of walls first (teleports, walls that moved), so that sweeps start free.
        btCollisionObject probe;
        probe.setCollisionShape(bt.get());
        for (int i = 0; i < 4; ++i) {
            probe.setWorldTransform(Pose(pos, shape.rotation));
            PenetrationCollector pen;
            pen.self = &probe;
            pen.accept = accept;
            dynamics.contactTest(&probe, pen);
            if (pen.push.sqrMagnitude() < 1e-10f) break;
            pos += pen.push + pen.push.normalized() * CharacterSkin;
        }

        Vector3 remaining(delta.x, 0, delta.z);
        for (int i = 0; i < 4 && remaining.sqrMagnitude() > 1e-12f; ++i) {
            Vector3 dir = remaining.normalized();
            SweepCollector sweep;
            sweep.accept = [&](const PhysicsProxy& p) { return accept(p); };
            dynamics.convexSweepTest(convex, Pose(pos, shape.rotation), Pose(pos + remaining, shape.rotation),
                                     sweep);
            const SweepCollector::Hit* wall = nullptr;
            for (auto& h : sweep.hits) {
                Vector3 n = h.normal.normalized();
                // Ground, ceilings and surfaces we move away from do not stop the walk.
                if (std::fabs(n.y) > WallMaxNormalY || Vector3::Dot(n, dir) >= 0) continue;
                if (!wall || h.fraction < wall->fraction) wall = &h;
            }
            if (!wall) {
                pos += remaining;
                break;
            }
            float length = remaining.magnitude();
            float travel = std::max(0.0f, wall->fraction * length - CharacterSkin);
            pos += dir * travel;
            Vector3 n = wall->normal;
            n.y = 0;
            n = n.normalized();
            remaining = dir * (length - travel);
            remaining = Vector3::ProjectOnPlane(remaining, n);
            remaining.y = 0;
        }
        Vector3 moved = pos - start;
        moved.y = 0;
        return moved;
    }
};

PhysicsWorld::PhysicsWorld(World& world) : _impl(std::make_unique<Impl>(world, *this)) {
    _impl->hook = world.AddHook(FrameSlot::PhysicsStep, [this] { Step(Time::fixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
    _impl->world.RemoveHook(_impl->hook);
}

void PhysicsWorld::AddCollider(Collider& collider) {
    _impl->AddCollider(collider);
}
void PhysicsWorld::RemoveCollider(Collider& collider) {
    _impl->RemoveCollider(collider);
}
void PhysicsWorld::AddBody(Rigidbody& body) {
    _impl->AddBody(body);
}
void PhysicsWorld::RemoveBody(Rigidbody& body) {
    _impl->RemoveBody(body);
}
void PhysicsWorld::BodyModeChanged(Rigidbody& body) {
    if (body._body) _impl->ApplyMode(*body._body);
}
void PhysicsWorld::AddMotor(CharacterMotor& motor) {
    _impl->AddMotor(motor);
}
void PhysicsWorld::RemoveMotor(CharacterMotor& motor) {
    _impl->RemoveMotor(motor);
}
void PhysicsWorld::Step(float dt) {
    _impl->Step(dt);
}
void PhysicsWorld::Sync() {
    _impl->Sync();
}
void PhysicsWorld::OverlapSphere(Vector3 center, float radius, int mask, std::vector<Collider*>& out) {
    _impl->OverlapSphere(center, radius, mask, out);
}
void PhysicsWorld::Cast(Vector3 origin, Vector3 direction, float sphereRadius, float maxDistance, int mask,
                        std::vector<RaycastHit>& out) {
    _impl->Cast(origin, direction, sphereRadius, maxDistance, mask, out);
}
Vector3 PhysicsWorld::MoveCharacter(CharacterMotor& motor, Collider& capsule, Vector3 delta) {
    return _impl->MoveCharacter(motor, capsule, delta);
}
size_t PhysicsWorld::colliderCount() const {
    return _impl->proxies.size();
}

} // namespace Engine
