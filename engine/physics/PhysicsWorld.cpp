#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ProxyGrid.h"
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
// stands in the simulation. Its box also stands in the world's query grid.
// Laid out for a crowd's step, which reads every proxy once for its own move and a few more as
// neighbours: what a step reads lies in the first four cache lines (a neighbour's in the first two),
// the rest after them.
struct alignas(64) PhysicsProxy : GridItem {
    // What queries and character moves read of every proxy they pass comes first, together: the
    // shape's centre and radius (copies of world's), a capsule's axis in world space and the half
    // length of its segment (worked out once per refresh rather than once per query), the lowest and
    // highest point of the shape in world space and its reach across.
    uint64_t index = 0;
    int layer = 0;
    bool trigger = false;
    bool capsule = false;
    // On the list of proxies to read again at the next sync; `fieldsChanged` when a field was assigned
    // (else only the pose and layer can have changed).
    bool dirty = false;
    bool fieldsChanged = false;
    Vector3 center;
    float radius = 0;
    Vector3 axis;
    float half = 0;
    float minY = 0, maxY = 0, reach = 0;
    // On the list of proxies whose body or motor may have changed.
    bool attachCheck = false;
    // On the list of proxies whose box in the simulation's broadphase lags behind; `stalePose` while
    // the simulation's object also still stands where it stood (see Posed).
    bool staleBox = false;
    bool stalePose = false;
    PhysicsBody* body = nullptr;
    CharacterMotor* motor = nullptr;
    Collider* collider = nullptr;
    // Redoes the world shape from `params` and the transform without reading the collider.
    Collider::ShapeBuilder shapeFrom = nullptr;
    ColliderShape world;
    // Cached: every refresh reads them.
    Transform* transform = nullptr;
    GameObject* gameObject = nullptr;
    uint64_t version = ~uint64_t(0);
    // The next on the same transform (see watchSlot).
    PhysicsProxy* watchNext = nullptr;
    std::array<float, 8> params{};
    std::unique_ptr<btCollisionShape> shape;
    // Its transform's entry among the watched ones, and the one before on that transform.
    uint32_t watchSlot = 0;
    PhysicsProxy* watchPrev = nullptr;
    // Pose in the body's frame, as its compound shape holds it.
    Vector3 relPosition;
    Quaternion relRotation;
    btCollisionObject object;

    bool solidStatic() const { return !trigger && !body; }
    bool dynamicSide() const { return body || motor; }
    bool MeetsSphere(Vector3 c, float r) const {
        return capsule ? ColliderShape::SegmentMeetsSphere(center, axis, half, radius, c, r)
                       : world.OverlapsSphere(c, r);
    }
};

// A wall met by a sweep, where along the sweep (0 to 1), the point and the wall's normal.
struct SweepHit {
    PhysicsProxy* proxy;
    float fraction;
    Vector3 point, normal;
};

// A rigid body: one Bullet body whose compound shape holds the solid colliders attached to it.
struct PhysicsBody {
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;
    // Ascending with registration; the order bodies are synced and stepped in.
    uint64_t order = 0;
    btEmptyShape empty;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btRigidBody> body;
    // In ascending creation order.
    std::vector<PhysicsProxy*> colliders;
    uint64_t version = ~uint64_t(0);
    bool kinematic = false;
    bool rebuild = true;
    bool dirty = false;
    bool hasSolid = false;
    bool kinematicMoved = false;
    // Counted in the world's number of dynamic bodies.
    bool counted = false;
    float mass = -1;
    bool useGravity = true;
    // Its transform's entry among the watched ones, and the others on that transform.
    uint32_t watchSlot = 0;
    PhysicsBody* watchPrev = nullptr;
    PhysicsBody* watchNext = nullptr;
};

struct PhysicsWorld::Impl {
    // The simulation pairs only bodies with solid colliders; query-only objects never pair.
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return SimulationPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                  static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    // What the physics state caches of one transform: the heads of its lists of proxies and bodies.
    struct Watched {
        const Transform* owner = nullptr;
        PhysicsProxy* proxies = nullptr;
        PhysicsBody* bodies = nullptr;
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
    std::vector<PhysicsProxy*> triggers;
    // In registration order.
    std::vector<PhysicsBody*> bodies;
    // A motor's record: what its move reads first, without going through the motor's object.
    struct MotorSlot {
        CharacterMotor* motor = nullptr;
        Transform* transform = nullptr;
        // The proxy of the capsule its move uses once found, until a collider joins or leaves it.
        PhysicsProxy* capsule = nullptr;
    };
    // In registration order; a removed motor leaves an empty record until the list is compacted.
    std::vector<MotorSlot> motors;
    size_t removedMotors = 0;
    bool movingMotors = false;
    uint64_t nextBodyOrder = 1;
    int dynamicBodies = 0;

    // What changed since the last sync: a sync reads these and nothing else.
    std::vector<PhysicsProxy*> dirtyProxies;
    std::vector<PhysicsBody*> dirtyBodies;
    std::vector<PhysicsProxy*> attachChecks;
    std::vector<PhysicsProxy*> staleBoxes;
    // Indexed by Transform::watchSlot; entry 0 stands for none.
    std::vector<Watched> watched = std::vector<Watched>(1);
    std::vector<uint32_t> freeWatched;
    ProxyGrid grid;
    uint64_t hierarchySeen = 0;

    // Scratch lists kept between calls so that queries and steps do not allocate.
    std::vector<Transform*> changedTransforms;
    std::vector<PhysicsProxy*> hitScratch;
    std::vector<PhysicsProxy*> wallScratch;
    std::vector<SweepHit> sweepScratch;

    struct TriggerPair {
        Ref<Collider> a, b;
    };
    using PairKey = std::pair<uint64_t, uint64_t>;
    struct KeyedPair {
        PairKey key;
        TriggerPair pair;
    };
    // The pairs touching after the last step, ascending by key.
    std::vector<KeyedPair> triggerPairs;
    // Scratch of the trigger update, kept so that a step does not allocate.
    struct FoundPair {
        PairKey key;
        // Order of finding: the first find of a pair names its sides.
        size_t seq;
        Collider* a;
        Collider* b;
    };
    std::vector<FoundPair> foundPairs;
    std::vector<KeyedPair> nextPairs;
    std::vector<PhysicsProxy*> contactScratch;
    std::vector<PhysicsProxy*> triggerCandidates;
    enum class TriggerKind { Enter, Stay, Exit };
    struct TriggerEvent {
        TriggerKind kind;
        TriggerPair pair;
    };
    std::vector<TriggerEvent> triggerEvents;

    Impl(World& w, PhysicsWorld& o) : world(w), owner(o) {
        dynamics.setGravity(ToBt(Physics::gravity()));
        dynamics.getPairCache()->setOverlapFilterCallback(&filter);
        // Proxies are kept up to date by the sync; Bullet need not recompute every box each step.
        dynamics.setForceUpdateAllAabbs(false);
        FollowDynamicBodies();
        hierarchySeen = world.hierarchyChanges();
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
        for (auto& slot : motors) {
            if (!slot.motor) continue;
            slot.motor->_physics = nullptr;
            slot.motor->_proxies.clear();
        }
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

    // Every simulated pair has a dynamic body on one side: without one, the broadphase's search for
    // new pairs as each box moves could find nothing, and waits until a body turns dynamic (which
    // then finds all of its pairs as it enters). A step searches as ever.
    void FollowDynamicBodies() {
        broadphase.m_deferedcollide = dynamicBodies == 0;
        if (dynamicBodies > 0) FlushBoxes();
    }

    // --- change tracking ---

    void MarkDirty(PhysicsProxy& p) {
        if (p.dirty) return;
        p.dirty = true;
        dirtyProxies.push_back(&p);
    }
    void MarkDirty(PhysicsBody& b) {
        if (b.dirty) return;
        b.dirty = true;
        dirtyBodies.push_back(&b);
    }
    void CheckAttachment(PhysicsProxy& p) {
        if (p.attachCheck) return;
        p.attachCheck = true;
        attachChecks.push_back(&p);
    }
    void MarkRebuild(PhysicsBody& b) {
        b.rebuild = true;
        MarkDirty(b);
    }

    template <class T> static void Unlist(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
    static void InsertByIndex(std::vector<PhysicsProxy*>& list, PhysicsProxy* p) {
        auto at = std::lower_bound(list.begin(), list.end(), p->index,
                                   [](const PhysicsProxy* q, uint64_t i) { return q->index < i; });
        list.insert(at, p);
    }
    static void EraseByIndex(std::vector<PhysicsProxy*>& list, PhysicsProxy* p) {
        auto at = std::lower_bound(list.begin(), list.end(), p->index,
                                   [](const PhysicsProxy* q, uint64_t i) { return q->index < i; });
        if (at != list.end() && *at == p) list.erase(at);
    }

    // The transform's entry, or null when nothing here watches it (a slot left behind by a removed
    // proxy may since serve another transform).
    Watched* WatchedOf(const Transform& t) {
        uint32_t slot = t.watchSlot();
        if (slot == 0 || slot >= watched.size() || watched[slot].owner != &t) return nullptr;
        return &watched[slot];
    }
    uint32_t WatchSlotFor(Transform& t) {
        if (WatchedOf(t)) return t.watchSlot();
        uint32_t slot;
        if (!freeWatched.empty()) {
            slot = freeWatched.back();
            freeWatched.pop_back();
        } else {
            slot = static_cast<uint32_t>(watched.size());
            watched.emplace_back();
        }
        watched[slot].owner = &t;
        t.SetWatchSlot(slot);
        return slot;
    }
    template <class T> static void Link(T*& head, T& item) {
        item.watchPrev = nullptr;
        item.watchNext = head;
        if (head) head->watchPrev = &item;
        head = &item;
    }
    template <class T> static void Unlink(T*& head, T& item) {
        if (item.watchPrev) {
            item.watchPrev->watchNext = item.watchNext;
        } else {
            head = item.watchNext;
        }
        if (item.watchNext) item.watchNext->watchPrev = item.watchPrev;
        item.watchPrev = item.watchNext = nullptr;
    }
    void Watch(PhysicsProxy& p) {
        p.watchSlot = WatchSlotFor(*p.transform);
        Link(watched[p.watchSlot].proxies, p);
    }
    void Watch(PhysicsBody& b) {
        b.watchSlot = WatchSlotFor(*b.transform);
        Link(watched[b.watchSlot].bodies, b);
    }
    // Needs no live transform: a collider may go after its object's transform.
    template <class T> void Unwatch(T& item) {
        if (item.watchSlot == 0) return;
        Watched& w = watched[item.watchSlot];
        if constexpr (std::is_same_v<T, PhysicsProxy>) {
            Unlink(w.proxies, item);
        } else {
            Unlink(w.bodies, item);
        }
        if (!w.proxies && !w.bodies) {
            w.owner = nullptr;
            freeWatched.push_back(item.watchSlot);
        }
        item.watchSlot = 0;
    }

    // Turns the transforms that changed since the last sync into dirty proxies and bodies.
    void CollectChangedTransforms() {
        world.TakeChangedTransforms(changedTransforms);
        for (Transform* t : changedTransforms) {
            Watched* w = WatchedOf(*t);
            if (!w) continue;
            for (auto* p = w->proxies; p; p = p->watchNext) MarkDirty(*p);
            for (auto* b = w->bodies; b; b = b->watchNext) MarkDirty(*b);
        }
        // A new parent anywhere may bring or take away a body or a motor: every moved proxy is
        // checked, and a re-parented one always moved.
        if (world.hierarchyChanges() != hierarchySeen) {
            hierarchySeen = world.hierarchyChanges();
            for (auto* p : dirtyProxies) CheckAttachment(*p);
        }
    }

    // --- registration ---

    void AddCollider(Collider& c) {
        if (c._physics) return;
        auto* p = new PhysicsProxy();
        p->collider = &c;
        p->transform = &c.transform();
        p->gameObject = &c.gameObject();
        p->index = c.creationIndex();
        p->shapeFrom = c.shapeBuilder();
        p->object.setUserIndex(KindProxy);
        p->object.setUserPointer(p);
        // Bullet leaves sleeping objects' boxes alone; the sync updates proxies itself.
        p->object.forceActivationState(ISLAND_SLEEPING);
        InsertByIndex(proxies, p);
        c._physics = &owner;
        c._proxy = p;
        Watch(*p);
        SetMotor(*p, FindMotor(c.gameObject()));
        SetBody(*p, FindBody(c.gameObject()), false);
        Refresh(*p, true);
        p->transform->WatchChanges();
    }

    void RemoveCollider(Collider& c) {
        PhysicsProxy* p = c._proxy;
        c._physics = nullptr;
        c._proxy = nullptr;
        if (!p) return;
        EraseByIndex(proxies, p);
        if (p->trigger) EraseByIndex(triggers, p);
        if (p->dirty) Unlist(dirtyProxies, p);
        if (p->attachCheck) Unlist(attachChecks, p);
        if (p->staleBox) Unlist(staleBoxes, p);
        Unwatch(*p);
        std::erase_if(triggerPairs, [p](const KeyedPair& k) {
            return k.key.first == p->index || k.key.second == p->index;
        });
        SetMotor(*p, nullptr);
        grid.Remove(*p);
        if (p->body) {
            EraseByIndex(p->body->colliders, p);
            MarkRebuild(*p->body);
        }
        if (p->object.getBroadphaseHandle()) {
            if (p->solidStatic()) WakeBodiesNear(p->object);
            dynamics.removeCollisionObject(&p->object);
        }
        delete p;
    }

    void AddBody(Rigidbody& rb) {
        if (rb._physics) return;
        auto* b = new PhysicsBody();
        b->rb = &rb;
        b->transform = &rb.transform();
        b->order = nextBodyOrder++;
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
        Watch(*b);
        MarkDirty(*b);
        CheckSubtree(rb.gameObject());
        ApplyMode(*b);
    }

    void RemoveBody(Rigidbody& rb) {
        PhysicsBody* b = rb._body;
        rb._physics = nullptr;
        rb._body = nullptr;
        if (!b) return;
        bodies.erase(std::find(bodies.begin(), bodies.end(), b));
        if (b->counted && !b->kinematic) --dynamicBodies;
        FollowDynamicBodies();
        Unwatch(*b);
        // Its colliders stand alone until the next sync finds them another body, if any. The list is
        // taken from the body, which goes: a pooled shot's return costs no copy of it.
        std::vector<PhysicsProxy*> detached;
        detached.swap(b->colliders);
        for (auto* p : detached) {
            SetBody(*p, nullptr, true);
            CheckAttachment(*p);
        }
        // Only now: detaching its colliders marks the body for a rebuild again.
        if (b->dirty) Unlist(dirtyBodies, b);
        dynamics.removeRigidBody(b->body.get());
        delete b;
    }

    void AddMotor(CharacterMotor& m) {
        if (m._physics) return;
        m._motorSlot = motors.size();
        motors.push_back({&m, &m.transform(), nullptr});
        m._physics = &owner;
        CheckSubtree(m.gameObject());
    }

    void RemoveMotor(CharacterMotor& m) {
        if (!m._physics) return;
        m._physics = nullptr;
        motors[m._motorSlot] = MotorSlot{};
        ++removedMotors;
        if (!movingMotors && removedMotors * 2 > motors.size()) CompactMotors();
        for (auto* p : std::vector<PhysicsProxy*>(m._proxies)) {
            SetMotor(*p, nullptr);
            CheckAttachment(*p);
        }
    }

    // Colliders at and below an object whose body or motor may have changed.
    void CheckSubtree(GameObject& object) {
        for (auto* c : object.GetComponentsInChildren<Collider>(true)) {
            if (c->_physics == &owner && c->_proxy) CheckAttachment(*c->_proxy);
        }
    }

    // --- keeping Bullet up to date ---

    // Wakes the dynamic bodies near a static object that moved, changed or went.
    void WakeBodiesNear(const btCollisionObject& o) {
        if (dynamicBodies == 0) return;
        const btBroadphaseProxy* handle = o.getBroadphaseHandle();
        if (!handle) return;
        WakeBodiesIn(FromBt(handle->m_aabbMin), FromBt(handle->m_aabbMax));
    }
    void WakeBodiesIn(Vector3 min, Vector3 max) {
        if (dynamicBodies == 0) return;
        struct Waker : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* proxy) override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (PhysicsBody* b = BodyOf(o); b && !b->kinematic) b->body->activate(true);
                return true;
            }
        } waker;
        // A body resting on the object has a box that touches the object's; the margin covers that.
        Vector3 margin(0.1f, 0.1f, 0.1f);
        broadphase.aabbTest(ToBt(min - margin), ToBt(max + margin), waker);
    }

    // The simulation's object put where the proxy's shape stands.
    static void ApplyPose(PhysicsProxy& p) {
        p.stalePose = false;
        p.object.setWorldTransform(Pose(p.world.center, p.world.rotation));
    }
    // The proxy's object, in place for an exact test.
    static btCollisionObject& Posed(PhysicsProxy& p) {
        if (p.stalePose) ApplyPose(p);
        return p.object;
    }

    // Re-enters an object so that its cached pairs follow a new shape or role.
    void Reinsert(PhysicsProxy& p) {
        if (p.stalePose) ApplyPose(p);
        if (p.staleBox) {
            p.staleBox = false;
            Unlist(staleBoxes, &p);
        }
        if (p.object.getBroadphaseHandle()) dynamics.removeCollisionObject(&p.object);
        dynamics.addCollisionObject(&p.object);
    }

    // Without a dynamic body nothing can pair: then only casts read the broadphase's boxes (the query
    // grid keeps its own, and triggers look through it), and a moved proxy's box there waits for the
    // next cast or dynamic step rather than being updated (and its place in the broadphase's tree
    // searched again) at every move.
    bool LazyBoxes() const { return dynamicBodies == 0; }
    void FlushBoxes() {
        for (auto* p : staleBoxes) {
            p->staleBox = false;
            if (p->stalePose) ApplyPose(*p);
            dynamics.updateSingleAabb(&p->object);
        }
        staleBoxes.clear();
    }
    // A box round the proxy's shape with room to spare, for the query grid while the broadphase's
    // box waits: it holds the box the broadphase will give (the shape's, widened by the contact
    // threshold), and the exact tests decide, so the room only costs a test now and then.
    static void RoomyBox(const PhysicsProxy& p, Vector3& min, Vector3& max) {
        const ColliderShape& s = p.world;
        Vector3 extents = s.BoxExtents(p.axis * p.half);
        // The threshold, the least size a built shape has, and float rounding with room to spare.
        const float room = gContactBreakingThreshold + 0.05f;
        extents += Vector3(room, room, room);
        min = s.center - extents;
        max = s.center + extents;
    }

    // Reads the collider; rebuilds what changed. `force` for a new proxy.
    void Refresh(PhysicsProxy& p, bool force) {
        Collider& c = *p.collider;
        uint64_t version = p.transform->version();
        int layer = p.gameObject->layer();
        bool readFields = force || p.fieldsChanged;
        p.fieldsChanged = false;
        bool trigger = readFields ? static_cast<bool>(c.isTrigger) : p.trigger;
        auto params = readFields ? c.LocalParams() : p.params;
        bool roleChanged = force || layer != p.layer || trigger != p.trigger;
        if (!roleChanged && version == p.version && params == p.params) return;
        bool wasSolidStatic = p.solidStatic() && dynamicBodies > 0 && p.object.getBroadphaseHandle();
        if (wasSolidStatic) WakeBodiesNear(p.object);
        if (trigger != p.trigger || force) {
            if (trigger) {
                InsertByIndex(triggers, &p);
            } else if (!force) {
                EraseByIndex(triggers, &p);
            }
        }
        p.version = version;
        p.params = params;
        p.layer = layer;
        p.trigger = trigger;
        ColliderShape shape = p.shapeFrom(params, *p.transform);
        bool newShape = !p.shape || !shape.SameDimensions(p.world);
        p.world = shape;
        p.center = shape.center;
        p.radius = shape.radius;
        p.capsule = shape.kind == ColliderShape::Kind::Capsule;
        p.axis = p.capsule ? shape.CapsuleAxis() : Vector3::zero();
        p.half = p.capsule ? shape.CapsuleHalfSegment() : 0.0f;
        float halfHeight = shape.HalfHeight();
        p.minY = shape.center.y - halfHeight;
        p.maxY = shape.center.y + halfHeight;
        p.reach = shape.HorizontalReach();
        if (newShape) {
            p.shape = MakeShape(shape);
            p.object.setCollisionShape(p.shape.get());
        }
        if (roleChanged || newShape) {
            ApplyPose(p);
            Reinsert(p);
        } else if (LazyBoxes()) {
            // The object follows when something reads it (Posed, FlushBoxes).
            p.stalePose = true;
            if (!p.staleBox) {
                p.staleBox = true;
                staleBoxes.push_back(&p);
            }
        } else {
            ApplyPose(p);
            dynamics.updateSingleAabb(&p.object);
        }
        if (p.staleBox) {
            Vector3 min, max;
            RoomyBox(p, min, max);
            grid.Place(p, min, max);
        } else {
            const btBroadphaseProxy* handle = p.object.getBroadphaseHandle();
            grid.Place(p, FromBt(handle->m_aabbMin), FromBt(handle->m_aabbMax));
        }
        if (p.solidStatic()) WakeBodiesNear(p.object);
        if (p.body) CheckRelativePose(p, roleChanged || newShape);
    }

    static void RelativePose(const PhysicsProxy& p, const PhysicsBody& b, Vector3& pos, Quaternion& rot) {
        Transform& t = *b.transform;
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
            MarkRebuild(*p.body);
        }
    }

    static PhysicsBody* FindBody(const GameObject& object) {
        for (const GameObject* o = &object; o; o = o->ParentObject()) {
            for (auto& c : o->components()) {
                if (!c->IsAlive()) continue;
                if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->_body) return rb->_body;
            }
        }
        return nullptr;
    }
    static CharacterMotor* FindMotor(const GameObject& object) {
        for (const GameObject* o = &object; o; o = o->ParentObject()) {
            for (auto& c : o->components()) {
                if (!c->IsAlive()) continue;
                if (auto* m = dynamic_cast<CharacterMotor*>(c.get()); m && m->_physics) return m;
            }
        }
        return nullptr;
    }

    void SetMotor(PhysicsProxy& p, CharacterMotor* motor) {
        if (p.motor == motor) return;
        ForgetCapsule(p.motor);
        ForgetCapsule(motor);
        if (p.motor) EraseByIndex(p.motor->_proxies, &p);
        p.motor = motor;
        if (motor) InsertByIndex(motor->_proxies, &p);
    }
    // A collider joins or leaves the motor: its capsule is looked up again at its next move.
    void ForgetCapsule(CharacterMotor* m) {
        if (m && m->_physics == &owner) motors[m->_motorSlot].capsule = nullptr;
    }

    // Moves a proxy to another body (or none); `reenter` re-enters it so its pairs follow the new role.
    void SetBody(PhysicsProxy& p, PhysicsBody* body, bool reenter) {
        if (p.body == body) return;
        bool wasSolidStatic = p.solidStatic();
        if (p.body) {
            EraseByIndex(p.body->colliders, &p);
            MarkRebuild(*p.body);
        }
        p.body = body;
        if (body) {
            InsertByIndex(body->colliders, &p);
            MarkRebuild(*body);
        }
        if (!reenter) return;
        if (wasSolidStatic) WakeBodiesNear(p.object);
        Reinsert(p);
        if (p.solidStatic()) WakeBodiesNear(p.object);
    }

    void ApplyAttachmentChecks() {
        for (auto* p : attachChecks) {
            p->attachCheck = false;
            SetMotor(*p, FindMotor(*p->gameObject));
            SetBody(*p, FindBody(*p->gameObject), true);
        }
        attachChecks.clear();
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
        if (b.counted && !b.kinematic) --dynamicBodies;
        b.counted = true;
        b.kinematic = rb._isKinematic;
        if (!b.kinematic) ++dynamicBodies;
        FollowDynamicBodies();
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

    // The body's shape and pose; mass, gravity and set velocities wait for the step (PrepareBodies).
    void SyncBody(PhysicsBody& b) {
        if (b.rebuild) RebuildShape(b);
        Transform& t = *b.transform;
        uint64_t version = t.version();
        if (version != b.version) {
            btTransform pose = Pose(t.position(), t.rotation());
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
            dynamics.updateSingleAabb(b.body.get());
            b.body->activate(true);
            b.version = version;
        }
    }

    // Only what changed since the last sync: moved or edited proxies, attachments, then bodies.
    void Sync() {
        CollectChangedTransforms();
        if (dirtyProxies.size() > 1) {
            std::sort(dirtyProxies.begin(), dirtyProxies.end(),
                      [](const PhysicsProxy* a, const PhysicsProxy* b) { return a->index < b->index; });
        }
        for (auto* p : dirtyProxies) {
            p->dirty = false;
            Refresh(*p, false);
            p->transform->WatchChanges();
        }
        dirtyProxies.clear();
        ApplyAttachmentChecks();
        if (dirtyBodies.size() > 1) {
            std::sort(dirtyBodies.begin(), dirtyBodies.end(),
                      [](const PhysicsBody* a, const PhysicsBody* b) { return a->order < b->order; });
        }
        for (auto* b : dirtyBodies) {
            b->dirty = false;
            SyncBody(*b);
            b->transform->WatchChanges();
        }
        dirtyBodies.clear();
    }

    // --- the step ---

    // Fields a body reads only when it is simulated: mass, gravity and velocities set from outside.
    void PrepareBodies() {
        for (auto* b : bodies) {
            Rigidbody& rb = *b->rb;
            if (rb.mass != b->mass || rb.useGravity != b->useGravity) ApplyMode(*b);
            if (rb._velocitySet || rb._angularVelocitySet) {
                if (!b->kinematic) {
                    if (rb._velocitySet) b->body->setLinearVelocity(ToBt(rb._velocity));
                    if (rb._angularVelocitySet) b->body->setAngularVelocity(ToBt(rb._angularVelocity));
                    b->body->activate(true);
                }
                rb._velocitySet = rb._angularVelocitySet = false;
            }
        }
    }

    // Whether the transform's watchers are colliders of this motor and nothing else.
    bool OnlyMotorWatches(const Transform& t, const CharacterMotor& m) {
        const Watched* w = WatchedOf(t);
        if (!w || w->bodies) return false;
        for (const PhysicsProxy* p = w->proxies; p; p = p->watchNext) {
            if (p->motor != &m) return false;
        }
        return true;
    }

    void CompactMotors() {
        std::erase_if(motors, [](const MotorSlot& s) { return !s.motor; });
        for (size_t i = 0; i < motors.size(); ++i) motors[i].motor->_motorSlot = i;
        removedMotors = 0;
    }

    // Asks for an object's memory ahead of its use.
    static void Prefetch(const void* at, size_t bytes) {
        const char* c = static_cast<const char*>(at);
        for (size_t o = 0; o < bytes; o += 64) __builtin_prefetch(c + o);
    }
    // What the move of the motor in `slot` reads, asked for a step or two ahead: a battle's units
    // stop fitting in the cache, and their objects would otherwise arrive one after the other.
    void PrefetchMotor(size_t slot, bool near) {
        if (slot >= motors.size()) return;
        const MotorSlot& s = motors[slot];
        if (!s.motor) return;
        if (!near) {
            Prefetch(s.motor, sizeof(CharacterMotor));
            Prefetch(s.transform, sizeof(Transform));
            // Its first four lines: what a move and a refresh read.
            if (s.capsule) Prefetch(s.capsule, 256);
            return;
        }
        // The proxy asked for a step ago leads to its shape and object.
        if (s.capsule) {
            Prefetch(s.capsule->shape.get(), 64);
            Prefetch(s.capsule->gameObject, sizeof(GameObject));
        }
        if (const Watched* w = WatchedOf(*s.transform)) Prefetch(w, sizeof(Watched));
        Prefetch(s.motor->_proxies.data(), sizeof(PhysicsProxy*));
    }

    // The motors registered when the step began, in that order; one that leaves meanwhile is skipped.
    void MoveMotors(float dt) {
        movingMotors = true;
        const size_t count = motors.size();
        PrefetchMotor(0, false);
        PrefetchMotor(1, false);
        PrefetchMotor(0, true);
        for (size_t i = 0; i < count; ++i) {
            PrefetchMotor(i + 2, false);
            PrefetchMotor(i + 1, true);
            CharacterMotor* m = motors[i].motor;
            if (!m) continue;
            // What watches the motor's own transform is its own colliders alone, read right after the
            // move: the move need not be noticed again by the next sync.
            Transform& t = *motors[i].transform;
            bool quiet = OnlyMotorWatches(t, *m) && t.EndWatchQuietly();
            World::Guard("CharacterMotor", [&] { m->PhysicsMove(owner, dt, t); });
            // The next motor sees this one where it stands now; the motor's own colliders alone.
            if (motors[i].motor == m) {
                for (auto* p : m->_proxies) Refresh(*p, false);
            } else if (quiet) {
                if (Watched* now = WatchedOf(t)) {
                    for (auto* p = now->proxies; p; p = p->watchNext) MarkDirty(*p);
                }
            }
            if (quiet) t.WatchChanges();
        }
        movingMotors = false;
        if (removedMotors > 0) CompactMotors();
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
        PrepareBodies();
        if (motors.size() > removedMotors) {
            MoveMotors(dt);
            Sync();
        }
        BeforeStep(dt);
        // Without bodies there is nothing to simulate: colliders and motors alone never pair.
        if (dynamicBodies > 0) {
            FlushBoxes();
            broadphase.m_deferedcollide = false;
            dynamics.stepSimulation(dt, 0, dt);
            FollowDynamicBodies();
        } else if (!bodies.empty()) {
            // Kinematic bodies pair with nothing (see SimulationPair): all a step gives them is the
            // velocity that reaches their new pose, which the simulation's step would work out the
            // same way. Their boxes in the broadphase wait for the step of the first dynamic body,
            // which brings every active object's box up to date before it looks for pairs.
            for (auto* b : bodies) {
                btRigidBody& body = *b->body;
                if (body.getActivationState() != ISLAND_SLEEPING && body.isKinematicObject())
                    body.saveKinematicState(dt);
            }
        }
        AfterStep();
        Sync();
        UpdateTriggers();
    }

    // --- triggers ---

    struct ContactCollector : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* self;
        std::vector<PhysicsProxy*>& hits;
        ContactCollector(const btCollisionObject* s, std::vector<PhysicsProxy*>& out) : self(s), hits(out) {}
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

    // Whether a trigger and another proxy may make a pair at all, whatever their shapes.
    static bool MayPair(const PhysicsProxy& p, const PhysicsProxy& o) {
        if (&o == &p || o.gameObject == p.gameObject) return false;
        if (p.body && p.body == o.body) return false;
        if (!p.dynamicSide() && !o.dynamicSide()) return false;
        return !Physics::GetIgnoreLayerCollision(p.layer, o.layer);
    }

    // Costs the pairs touching now and before, nothing for the rest of the world. The query grid
    // finds what may touch each trigger (every box in it holds the broadphase's), and the
    // simulation's own pair test, the one its contact test runs, says whether it does.
    void UpdateTriggers() {
        if (triggers.empty() && triggerPairs.empty()) return;
        foundPairs.clear();
        for (auto* p : triggers) {
            btCollisionObject& self = Posed(*p);
            btVector3 min, max;
            self.getCollisionShape()->getAabb(self.getWorldTransform(), min, max);
            triggerCandidates.clear();
            grid.Query(FromBt(min), FromBt(max), [&](GridItem* item) {
                auto* o = static_cast<PhysicsProxy*>(item);
                if (MayPair(*p, *o)) triggerCandidates.push_back(o);
            });
            contactScratch.clear();
            ContactCollector collector(&self, contactScratch);
            for (auto* o : triggerCandidates) dynamics.contactPairTest(&self, &Posed(*o), collector);
            for (auto* o : contactScratch) {
                foundPairs.push_back(
                    {std::minmax(p->index, o->index), foundPairs.size(), p->collider, o->collider});
            }
        }
        std::sort(foundPairs.begin(), foundPairs.end(), [](const FoundPair& x, const FoundPair& y) {
            return x.key != y.key ? x.key < y.key : x.seq < y.seq;
        });
        std::vector<TriggerEvent> events;
        events.swap(triggerEvents);
        events.clear();
        nextPairs.clear();
        auto old = triggerPairs.begin();
        auto fresh = foundPairs.begin();
        // Both lists are ordered by pair key: one merge gives every event in a reproducible order.
        while (old != triggerPairs.end() || fresh != foundPairs.end()) {
            if (fresh == foundPairs.end() || (old != triggerPairs.end() && old->key < fresh->key)) {
                events.push_back({TriggerKind::Exit, std::move(old->pair)});
                ++old;
                continue;
            }
            bool stays = old != triggerPairs.end() && old->key == fresh->key;
            KeyedPair next{fresh->key, {}};
            if (stays && old->pair.a.Get() == fresh->a && old->pair.b.Get() == fresh->b) {
                next.pair = std::move(old->pair);
            } else {
                next.pair = TriggerPair{fresh->a, fresh->b};
            }
            events.push_back({stays ? TriggerKind::Stay : TriggerKind::Enter, next.pair});
            nextPairs.push_back(std::move(next));
            if (stays) ++old;
            // Later finds of the same pair add nothing.
            PairKey key = fresh->key;
            while (fresh != foundPairs.end() && fresh->key == key) ++fresh;
        }
        triggerPairs.swap(nextPairs);
        nextPairs.clear();
        for (auto& e : events) Dispatch(e.kind, e.pair);
        events.clear();
        triggerEvents.swap(events);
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

    // Proxies meeting the sphere, in ascending creation order, into hitScratch.
    void OverlapSphere(Vector3 center, float radius, int mask) {
        hitScratch.clear();
        if (!(radius >= 0)) return;
        Sync();
        grid.QuerySphere(center, radius, [&](GridItem* item) {
            auto* p = static_cast<PhysicsProxy*>(item);
            if (LayerMask::Contains(mask, p->layer) && p->MeetsSphere(center, radius)) hitScratch.push_back(p);
        });
        std::sort(hitScratch.begin(), hitScratch.end(),
                  [](const PhysicsProxy* a, const PhysicsProxy* b) { return a->index < b->index; });
    }

    // What stops a character: solid colliders not its own that do not move as dynamic bodies. A shape
    // wholly below its feet or above its head can only touch it as ground or ceiling, which never
    // stops the walk, so it is left out before any exact test.
    struct WallFilter {
        const CharacterMotor* motor = nullptr;
        int layer = 0;
        float minY = 0, maxY = 0;
        bool Accept(const PhysicsProxy& p) const {
            if (p.trigger || p.motor == motor) return false;
            if (p.body && !p.body->kinematic) return false;
            if (p.maxY <= minY || p.minY >= maxY) return false;
            return !Physics::GetIgnoreLayerCollision(layer, p.layer);
        }
    };

    // Whether a shape of horizontal reach `reach` moving from `from` by `move` (level) stays clear of
    // the proxy's upright cylinder by more than a hair: then no exact test could find a wall there.
    static bool ClearAcross(const PhysicsProxy& p, Vector3 from, Vector3 move, float reach) {
        constexpr float hair = 0.005f;
        float dx = p.center.x - from.x;
        float dz = p.center.z - from.z;
        float len2 = move.x * move.x + move.z * move.z;
        float t = len2 > 0 ? std::clamp((dx * move.x + dz * move.z) / len2, 0.0f, 1.0f) : 0.0f;
        float ex = dx - move.x * t;
        float ez = dz - move.z * t;
        float gap = reach + p.reach + hair;
        return ex * ex + ez * ez > gap * gap;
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
        // A layer mask for casts, or the walls of a character.
        int mask = 0;
        const WallFilter* walls = nullptr;
        bool accept(const PhysicsProxy& p) const {
            return walls ? walls->Accept(p) : LayerMask::Contains(mask, p.layer);
        }
        using Hit = SweepHit;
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
        FlushBoxes();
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
            collector.mask = mask;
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


    struct PenetrationCollector : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* self;
        const WallFilter* walls = nullptr;
        Vector3 push;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return p && walls->Accept(*p);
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

    // The walls whose boxes meet [min, max], in ascending creation order, into wallScratch. One grid
    // query stands in for Bullet's own broadphase walk of each contact test and sweep, and in the
    // open field, where there are none, the exact tests are skipped altogether.
    void FindWalls(const WallFilter& walls, const btVector3& min, const btVector3& max) {
        wallScratch.clear();
        grid.Query(FromBt(min), FromBt(max), [&](GridItem* item) {
            auto* p = static_cast<PhysicsProxy*>(item);
            if (walls.Accept(*p)) wallScratch.push_back(p);
        });
        std::sort(wallScratch.begin(), wallScratch.end(),
                  [](const PhysicsProxy* a, const PhysicsProxy* b) { return a->index < b->index; });
    }

    // An upright capsule (a sphere: half 0) as the simulation builds it: centre, half length of its
    // segment and radius.
    struct Upright {
        Vector3 center;
        float half = 0, radius = 0;
    };
    static bool UprightOf(const ColliderShape& s, Upright& out) {
        // The sizes MakeShape gives the simulation's shape.
        constexpr float minSize = 1e-4f;
        if (s.kind == ColliderShape::Kind::Box) return false;
        out.center = s.center;
        out.radius = std::max(s.radius, minSize);
        out.half = 0;
        if (s.kind == ColliderShape::Kind::Capsule) {
            Vector3 axis = s.CapsuleAxis();
            if (std::fabs(axis.x) > 1e-6f || std::fabs(axis.z) > 1e-6f) return false;
            out.half = std::max(0.0f, s.height - 2.0f * out.radius) * 0.5f;
        }
        return true;
    }
    static bool UprightOf(const PhysicsProxy& p, Upright& out) {
        if (p.capsule && (std::fabs(p.axis.x) > 1e-6f || std::fabs(p.axis.z) > 1e-6f)) return false;
        return UprightOf(p.world, out);
    }

    // A level sweep of one upright shape past another whose segment shares some height with it: the
    // nearest points lie level all along, so it is a sweep of circles, solved exactly rather than by
    // the general convex cast. Hits as that cast does: only moving towards the other, where the gap
    // first closes to its tolerance, at once when it starts that close. False when it cannot tell
    // (level centres on one spot).
    static bool SweepUpright(const Upright& self, Vector3 from, Vector3 move, const Upright& other,
                             PhysicsProxy& p, SweepCollector& out) {
        // The convex cast's tolerance and its least closing speed.
        constexpr float tolerance = 0.001f;
        constexpr float closing = SIMD_EPSILON;
        if (std::fabs(from.y - other.center.y) > self.half + other.half) return false;
        float dx = from.x - other.center.x;
        float dz = from.z - other.center.z;
        float d = std::sqrt(dx * dx + dz * dz);
        if (!(d > 1e-6f)) return false;
        const float r = self.radius + other.radius;
        if (-(move.x * dx + move.z * dz) / d <= closing) return true;
        float fraction = 0;
        if (d - r > tolerance) {
            // |D + t move| = r + tolerance, the first root.
            float reach = r + tolerance;
            float a = move.x * move.x + move.z * move.z;
            float b = dx * move.x + dz * move.z;
            float c = d * d - reach * reach;
            float disc = b * b - a * c;
            if (disc < 0) return true;
            fraction = (-b - std::sqrt(disc)) / a;
            if (!(fraction >= 0 && fraction < 1)) return true;
            dx += move.x * fraction;
            dz += move.z * fraction;
            d = std::sqrt(dx * dx + dz * dz);
        }
        Vector3 n(dx / d, 0, dz / d);
        Vector3 point(other.center.x + n.x * other.radius, from.y, other.center.z + n.z * other.radius);
        out.hits.push_back({&p, fraction, point, n});
        return true;
    }

    // The motor's move with the capsule GetComponent gives on its object; false when that one is
    // missing or disabled. The capsule's proxy is kept, so that later moves skip the look-up.
    bool MoveMotor(CharacterMotor& motor, Vector3 delta, Vector3& moved) {
        const bool registered = motor._physics == &owner;
        if (PhysicsProxy* kept = registered ? motors[motor._motorSlot].capsule : nullptr) {
            moved = MoveCharacter(motor, *kept->collider, kept, delta);
            return true;
        }
        auto* capsule = motor.GetComponent<CapsuleCollider>();
        if (!capsule || !capsule->isActiveAndEnabled()) return false;
        PhysicsProxy* own = capsule->_proxy;
        // Only its own motor's: any collider joining or leaving that motor drops it again.
        if (registered && own && capsule->_physics == &owner && own->motor == &motor)
            motors[motor._motorSlot].capsule = own;
        moved = MoveCharacter(motor, *capsule, own, delta);
        return true;
    }

    Vector3 MoveCharacter(CharacterMotor& motor, Collider& capsule, PhysicsProxy* own, Vector3 delta) {
        // The proxy's world shape is the capsule's as long as neither its transform nor a field moved.
        bool current = own && own->shape && !own->fieldsChanged && own->version == own->transform->version();
        ColliderShape shape = current ? own->world : capsule.WorldShape();
        WallFilter walls;
        walls.motor = &motor;
        walls.layer = own ? own->gameObject->layer() : capsule.layer();
        // The capsule's own proxy shape serves when it is current; a new one only otherwise.
        std::unique_ptr<btCollisionShape> made;
        btCollisionShape* bt = nullptr;
        if (own && own->shape && own->world.SameDimensions(shape)) {
            bt = own->shape.get();
        } else {
            made = MakeShape(shape);
            bt = made.get();
        }
        auto* convex = static_cast<btConvexShape*>(bt);
        Vector3 start = shape.center;
        Vector3 pos = start;

        // The capsule's turn is the same wherever it goes; only the place changes.
        const btTransform turned = Pose(start, shape.rotation);
        auto At = [&](Vector3 p) {
            btTransform t = turned;
            t.setOrigin(ToBt(p));
            return t;
        };
        // Out of walls first (teleports, walls that moved), so that sweeps start free.
        btCollisionObject probe;
        probe.setCollisionShape(bt);
        // Shapes reaching no higher than this above the feet (or below the head) touch the capsule only
        // where its surface is all but level: ground or ceiling.
        const float levelBand = std::min(1e-3f, 0.05f * shape.radius);
        const float halfHeight = shape.HalfHeight();
        const float reach = shape.HorizontalReach();
        auto band = [&](float y) {
            walls.minY = y - halfHeight + levelBand;
            walls.maxY = y + halfHeight - levelBand;
        };
        // The first sweep's walls come with the first look for walls to be pushed out of: its box
        // holds the other's, and walls beyond the other's push nothing.
        Vector3 remaining(delta.x, 0, delta.z);
        const bool sweeping = remaining.sqrMagnitude() > 1e-12f;
        bool wallsForSweep = false;
        btVector3 sweepMin, sweepMax;
        auto sweepBox = [&](const btTransform& from, const btTransform& to) {
            btVector3 toMin, toMax;
            convex->getAabb(from, sweepMin, sweepMax);
            convex->getAabb(to, toMin, toMax);
            sweepMin.setMin(toMin);
            sweepMax.setMax(toMax);
        };
        for (int i = 0; i < 4; ++i) {
            probe.setWorldTransform(At(pos));
            band(pos.y);
            if (i == 0 && sweeping) {
                sweepBox(probe.getWorldTransform(), At(pos + remaining));
                FindWalls(walls, sweepMin, sweepMax);
                wallsForSweep = true;
            } else {
                btVector3 min, max;
                bt->getAabb(probe.getWorldTransform(), min, max);
                FindWalls(walls, min, max);
                wallsForSweep = false;
            }
            if (wallScratch.empty()) break;
            PenetrationCollector pen;
            pen.self = &probe;
            pen.walls = &walls;
            for (auto* p : wallScratch) {
                if (!ClearAcross(*p, pos, Vector3::zero(), reach)) dynamics.contactPairTest(&probe, &Posed(*p), pen);
            }
            if (pen.push.sqrMagnitude() < 1e-10f) break;
            pos += pen.push + pen.push.normalized() * CharacterSkin;
            wallsForSweep = false;
        }

        Upright self;
        const bool selfUpright = UprightOf(shape, self);
        for (int i = 0; i < 4 && remaining.sqrMagnitude() > 1e-12f; ++i) {
            Vector3 dir = remaining.normalized();
            SweepCollector sweep;
            sweep.hits.swap(sweepScratch);
            sweep.hits.clear();
            band(pos.y);
            sweep.walls = &walls;
            btTransform from = At(pos);
            btTransform to = At(pos + remaining);
            if (i > 0 || !wallsForSweep) {
                sweepBox(from, to);
                FindWalls(walls, sweepMin, sweepMax);
            }
            for (auto* p : wallScratch) {
                if (ClearAcross(*p, pos, remaining, reach)) continue;
                Upright other;
                if (selfUpright && UprightOf(*p, other) && SweepUpright(self, pos, remaining, other, *p, sweep))
                    continue;
                btCollisionObject& object = Posed(*p);
                btCollisionWorld::objectQuerySingle(convex, from, to, &object, object.getCollisionShape(),
                                                    object.getWorldTransform(), sweep, 0);
            }
            const SweepCollector::Hit* wall = nullptr;
            for (auto& h : sweep.hits) {
                Vector3 n = h.normal.normalized();
                // Ground, ceilings and surfaces we move away from do not stop the walk.
                if (std::fabs(n.y) > WallMaxNormalY || Vector3::Dot(n, dir) >= 0) continue;
                if (!wall || h.fraction < wall->fraction) wall = &h;
            }
            if (!wall) {
                pos += remaining;
                sweepScratch.swap(sweep.hits);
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
            sweepScratch.swap(sweep.hits);
        }
        Vector3 moved = pos - start;
        moved.y = 0;
        return moved;
    }
};

PhysicsWorld::PhysicsWorld(World& world) : _impl(std::make_unique<Impl>(world, *this)) {
    _impl->hook = world.AddHook(FrameSlot::PhysicsStep, [this] { Step(Time::fixedDeltaTime()); });
}

namespace {
// The last world asked for by PhysicsWorld::Of; a physics world forgets itself here as it goes.
World* lastWorld = nullptr;
PhysicsWorld* lastPhysics = nullptr;
} // namespace

PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (&world != lastWorld) {
        lastPhysics = &world.GetOrAddService<PhysicsWorld>();
        lastWorld = &world;
    }
    return *lastPhysics;
}

PhysicsWorld::~PhysicsWorld() {
    if (lastPhysics == this) {
        lastPhysics = nullptr;
        lastWorld = nullptr;
    }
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
    _impl->OverlapSphere(center, radius, mask);
    out.clear();
    for (auto* p : _impl->hitScratch) out.push_back(p->collider);
}
int PhysicsWorld::OverlapSphere(Vector3 center, float radius, int mask, Collider** buffer, int size) {
    _impl->OverlapSphere(center, radius, mask);
    int count = std::min(size, static_cast<int>(_impl->hitScratch.size()));
    for (int i = 0; i < count; ++i) buffer[i] = _impl->hitScratch[static_cast<size_t>(i)]->collider;
    return count;
}
void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (!collider._proxy) return;
    collider._proxy->fieldsChanged = true;
    _impl->MarkDirty(*collider._proxy);
}
void PhysicsWorld::Cast(Vector3 origin, Vector3 direction, float sphereRadius, float maxDistance, int mask,
                        std::vector<RaycastHit>& out) {
    _impl->Cast(origin, direction, sphereRadius, maxDistance, mask, out);
}
Vector3 PhysicsWorld::MoveCharacter(CharacterMotor& motor, Collider& capsule, Vector3 delta) {
    return _impl->MoveCharacter(motor, capsule, capsule._proxy, delta);
}
bool PhysicsWorld::MoveMotor(CharacterMotor& motor, Vector3 delta, Vector3& moved) {
    return _impl->MoveMotor(motor, delta, moved);
}
size_t PhysicsWorld::colliderCount() const {
    return _impl->proxies.size();
}

} // namespace Engine
