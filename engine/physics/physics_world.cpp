#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/physics_state.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/trigger_events.h"

namespace Engine {

using namespace PhysicsDetail;

namespace {

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform Pose(const Vec3& p, const Quat& r) { return btTransform(ToBt(r), ToBt(p)); }

// Collision groups: a pair is simulated when at least one side is dynamic, or when one side is a
// trigger and the two are not both static (so static triggers ignore the level geometry).
constexpr int kDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kStatic = btBroadphaseProxy::StaticFilter;
constexpr int kKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kStaticTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int kMovingTrigger = 64;
constexpr int kAll = -1;

void Groups(Motion m, bool trigger, int& group, int& mask) {
    switch (m) {
        case Motion::Dynamic: group = kDynamic | (trigger ? kMovingTrigger : 0); mask = kAll; break;
        case Motion::Kinematic:
            group = kKinematic | (trigger ? kMovingTrigger : 0);
            mask = trigger ? kAll : (kDynamic | kMovingTrigger | kStaticTrigger);
            break;
        case Motion::Static:
            group = kStatic | (trigger ? kStaticTrigger : 0);
            mask = trigger ? (kDynamic | kKinematic | kMovingTrigger) : (kDynamic | kMovingTrigger);
            break;
    }
}

bool Near(const Vec3& a, const Vec3& b) { return (a - b).SqrLength() < 1e-8f; }
bool Near(const Quat& a, const Quat& b) { return std::fabs(Quat::Dot(a, b)) > 1 - 1e-6f; }

// Bullet's damping scales velocity by (1 - d)^dt; ours removes drag × dt of it per step.
float DampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    const float keep = std::max(0.0f, 1 - drag * dt);
    return Clamp01(1 - std::pow(keep, 1 / dt));
}

RigidBody* ActiveBodyOn(const SceneObject& o) {
    for (auto* rb : o.GetComponents<RigidBody>())
        if (rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

// Colliders that move with a body on `o`: its own, and those of descendants without a body.
void CollectColliders(const SceneObject& o, std::vector<Collider*>& out, bool isRoot) {
    if (!o.ActiveInHierarchy() || (!isRoot && ActiveBodyOn(o))) return;
    for (auto* c : o.GetComponents<Collider>())
        if (c->IsActiveAndEnabled()) out.push_back(c);
    for (auto& child : o.ChildObjects()) CollectColliders(*child, out, false);
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, const Vec3& scale, float& minHalf) {
    const Vec3 a{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const Vec3 h = Vec3::Scale(s.size, a) * 0.5f;
            minHalf = std::min({h.x, h.y, h.z});
            return std::make_unique<btBoxShape>(ToBt(h));
        }
        case ColliderShape::Kind::Sphere: {
            const float r = s.radius * std::max({a.x, a.y, a.z});
            minHalf = r;
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Kind::Capsule: {
            const float r = s.radius * std::max(a.x, a.z);
            const float cylinder = std::max(0.0f, s.height * a.y - 2 * r);
            minHalf = r;
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return nullptr;
}

}  // namespace

namespace PhysicsDetail {
Body::Body() = default;
Body::~Body() = default;
btRigidBody* Body::AsRigid() const { return btRigidBody::upcast(object.get()); }
}  // namespace PhysicsDetail

struct PhysicsWorld::Impl {
    explicit Impl(Runtime& rt)
        : runtime(rt), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config), query(&dispatcher, &queryBroadphase, &config) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Moving boxes are kept stretched by their half size along the way they move, so a body
        // walking at a few metres per second is re-sorted in the broadphase every few steps instead
        // of every step (the narrow phase still decides every contact).
        broadphase.setVelocityPrediction(1);
        // The query world is never stepped: moving one of its bodies only updates its box in the
        // tree (the pair search a move would start is deferred to a step that never comes).
        queryBroadphase.setVelocityPrediction(1);
        queryBroadphase.m_deferedcollide = true;
    }
    ~Impl() {
        for (auto& [key, body] : bodies) Detach(*body);
        bodies.clear();
    }

    void Detach(Body& b) {
        if (b.detectOnly) query.removeCollisionObject(b.object.get());
        else if (auto* rb = b.AsRigid()) world.removeRigidBody(rb);
        else world.removeCollisionObject(b.object.get());
    }

    void Remove(std::uint64_t ownerKey) {
        auto it = bodies.find(ownerKey);
        if (it == bodies.end()) return;
        Body& b = *it->second;
        // Keep the motion across a rebuild (a changed mass or collider must not stop the body).
        if (RigidBody* rb = b.rigidBody.Get(); rb && b.motionKind == Motion::Dynamic) {
            rb->_velocity = FromBt(b.AsRigid()->getLinearVelocity());
            rb->_angularVelocity = FromBt(b.AsRigid()->getAngularVelocity());
        }
        Detach(b);
        // Its contacts leave `pairs` at the end of the flush, in one pass for every removed body:
        // a pass per body was removed bodies x contacts in a crowd where bullets and bots die every step.
        removedSerials.insert(b.serial);
        bySerial.erase(b.serial);
        Unlist(b);
        bodies.erase(it);
    }

    std::vector<Body*>& ListOf(BodyList kind) { return lists[static_cast<int>(kind)]; }

    void List(Body& b) {
        b.listKind = b.detectOnly ? BodyList::DetectOnly : b.motionKind == Motion::Static ? BodyList::Static : BodyList::Moving;
        std::vector<Body*>& list = ListOf(b.listKind);
        b.listIndex = list.size();
        list.push_back(&b);
    }

    void Unlist(Body& b) {
        std::vector<Body*>& list = ListOf(b.listKind);
        Body* last = list.back();
        list[b.listIndex] = last;
        last->listIndex = b.listIndex;
        list.pop_back();
    }

    void Build(SceneObject& o) {
        RigidBody* rb = ActiveBodyOn(o);
        std::vector<Collider*> cols;
        if (rb) {
            CollectColliders(o, cols, true);
        } else {
            for (const SceneObject* p = o.Parent(); p; p = p->Parent())
                if (ActiveBodyOn(*p)) return;  // these colliders belong to the body above
            for (auto* c : o.GetComponents<Collider>())
                if (c->IsActiveAndEnabled()) cols.push_back(c);
            if (cols.empty()) return;
        }

        auto body = std::make_unique<Body>();
        Body& b = *body;
        b.serial = nextSerial++;
        b.owner = o.Id();
        b.sceneObject = &o;
        b.rigidBody = rb;
        b.motionKind = !rb ? Motion::Static : (rb->IsKinematic() ? Motion::Kinematic : Motion::Dynamic);
        const Vec3 pos = o.GetTransform().Position();
        const Quat rot = o.GetTransform().Rotation();
        const Quat invRot = rot.Inverse();

        int triggers = 0;
        float minHalf = 1e9f;
        struct Child { btCollisionShape* shape; Vec3 p; Quat r; };
        std::vector<Child> children;
        for (Collider* c : cols) {
            const Transform& t = c->GetTransform();
            float half = 0;
            auto shape = MakeShape(c->Shape(), t.LossyScale(), half);
            minHalf = std::min(minHalf, half);
            children.push_back({shape.get(), invRot * (t.TransformPoint(c->Center()) - pos), invRot * t.Rotation()});
            b.shapes.push_back(std::move(shape));
            b.colliders.push_back(c);
            if (c->IsTrigger()) ++triggers;
        }
        b.trigger = triggers > 0 && triggers == static_cast<int>(cols.size());
        if (triggers > 0 && !b.trigger)
            Log::Warning("Physics: " + o.Path() + " mixes trigger and solid colliders; the object acts as solid.", &o);
        // A trigger is what finds detect-only bodies, so a trigger body stays simulated.
        b.detectOnly = b.motionKind == Motion::Kinematic && rb->IsDetectOnly() && !b.trigger && !children.empty();

        btCollisionShape* shape = nullptr;
        if (children.size() == 1 && Near(children[0].p, Vec3{}) && Near(children[0].r, Quat::Identity())) {
            shape = children[0].shape;
        } else if (children.empty()) {
            b.shapes.push_back(std::make_unique<btEmptyShape>());
            shape = b.shapes.back().get();
        } else {
            auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
            for (auto& ch : children) compound->addChildShape(Pose(ch.p, ch.r), ch.shape);
            shape = compound.get();
            b.shapes.push_back(std::move(compound));
        }
        if (children.size() == 1) {
            b.sweepShape = children[0].shape;
            b.sweepLocalPosition = children[0].p;
            b.sweepLocalRotation = children[0].r;
            b.sweepThreshold = 0.5f * minHalf;
        }

        const btTransform start = Pose(pos, rot);
        Groups(b.motionKind, b.trigger, b.group, b.mask);
        if (b.motionKind == Motion::Static || b.detectOnly) {
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(shape);
            obj->setWorldTransform(start);
            b.object = std::move(obj);
        } else {
            const bool dynamic = b.motionKind == Motion::Dynamic;
            const float mass = dynamic ? std::max(rb->Mass(), 1e-6f) : 0.0f;
            btVector3 inertia(0, 0, 0);
            if (dynamic && !children.empty()) shape->calculateLocalInertia(mass, inertia);
            b.motion = std::make_unique<btDefaultMotionState>(start);
            btRigidBody::btRigidBodyConstructionInfo info(mass, b.motion.get(), shape, inertia);
            auto body = std::make_unique<btRigidBody>(info);
            if (!dynamic) {
                body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                body->setActivationState(DISABLE_DEACTIVATION);
            } else {
                if (!rb->UseGravity()) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
                const float dt = runtime.GetClock().fixedDeltaTime;
                body->setDamping(DampingFor(rb->Drag(), dt), DampingFor(rb->AngularDrag(), dt));
                body->setLinearVelocity(ToBt(rb->_velocity));
                body->setAngularVelocity(ToBt(rb->_angularVelocity));
                // Solid fast bodies stop at walls; triggers are swept separately (CCD ignores them).
                if (!b.trigger && !children.empty()) {
                    body->setCcdMotionThreshold(minHalf);
                    body->setCcdSweptSphereRadius(0.8f * minHalf);
                }
            }
            b.object = std::move(body);
        }
        if (b.trigger) b.object->setCollisionFlags(b.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        b.object->setUserPointer(&b);
        if (b.detectOnly) {
            query.addCollisionObject(b.object.get(), b.group, b.mask);
        } else if (auto* r = b.AsRigid()) {
            world.addRigidBody(r, b.group, b.mask);
            if (!rb->UseGravity()) r->setGravity(btVector3(0, 0, 0));
            if (rb->_pendingForce.SqrLength() > 0) {
                r->applyCentralForce(ToBt(rb->_pendingForce));
                rb->_pendingForce = {};
            }
        } else {
            world.addCollisionObject(b.object.get(), b.group, b.mask);
        }
        b.lastPosition = b.stepStartPosition = pos;
        b.lastRotation = b.stepStartRotation = rot;
        b.poseStamp = o.GetTransform().WorldStamp();
        bySerial[b.serial] = &b;
        std::unique_ptr<Body>& slot = bodies[o.Id().Packed()];
        if (slot) Unlist(*slot);
        slot = std::move(body);
        List(b);
    }

    void Flush() {
        // Rebuilding can mark more objects (never in practice); loop over a snapshot.
        while (!dirty.empty()) {
            auto ids = std::move(dirty);
            dirty.clear();
            for (ObjectId id : ids) {
                dirtySet.erase(id.Packed());
                Remove(id.Packed());
                auto* o = dynamic_cast<SceneObject*>(Object::Resolve(id));
                if (o && !o->IsDestroyRequested() && o->IsInScene() && o->ActiveInHierarchy()) Build(*o);
            }
        }
        if (removedSerials.empty()) return;
        // A rebuilt body has a new serial, so a removed serial's contacts are all stale.
        std::erase_if(pairs, [&](auto& kv) { return removedSerials.count(kv.second.a) || removedSerials.count(kv.second.b); });
        removedSerials.clear();
    }

    // Static and kinematic bodies follow their objects; dynamic ones follow only when code moved them.
    // A transform whose world stamp is unchanged has not moved: only the others are read. Detect-only
    // bodies matter only to triggers, so they are brought up to date only while a trigger exists.
    void ReadPoses() {
        for (Body* b : ListOf(BodyList::Static)) ReadPose(*b);
        for (Body* b : ListOf(BodyList::Moving)) ReadPose(*b);
        if (!HasTrigger()) return;
        for (Body* b : ListOf(BodyList::DetectOnly)) ReadPose(*b);
    }

    bool HasTrigger() const {
        for (BodyList kind : {BodyList::Static, BodyList::Moving})
            for (const Body* b : lists[static_cast<int>(kind)])
                if (b->trigger) return true;
        return false;
    }

    void ReadPose(Body& b) {
        const Transform& t = b.sceneObject->GetTransform();
        const std::uint64_t stamp = t.WorldStamp();
        // Unmoved since the last read (a kinematic body's motion state still holds that pose).
        if (stamp == b.poseStamp) return;
        b.poseStamp = stamp;
        const Vec3 p = t.Position();
        const Quat r = t.Rotation();
        const bool moved = !Near(p, b.lastPosition) || !Near(r, b.lastRotation);
        if (b.motionKind == Motion::Static) {
            if (moved) b.object->setWorldTransform(Pose(p, r));
        } else if (b.detectOnly) {
            // As a kinematic body takes its pose every step, however little it moved.
            b.object->setWorldTransform(Pose(p, r));
            query.updateSingleAabb(b.object.get());
        } else if (b.motionKind == Motion::Kinematic) {
            b.motion->setWorldTransform(Pose(p, r));
        } else if (moved) {
            btRigidBody* rb = b.AsRigid();
            rb->setCenterOfMassTransform(Pose(p, r));
            b.motion->setWorldTransform(Pose(p, r));
            rb->activate(true);
        }
        b.lastPosition = b.stepStartPosition = p;
        b.lastRotation = b.stepStartRotation = r;
    }

    void WritePoses() {
        for (Body* bp : ListOf(BodyList::Moving)) {
            Body& b = *bp;
            if (b.motionKind != Motion::Dynamic || !b.object->isActive()) continue;
            SceneObject* o = b.sceneObject;
            const btTransform& t = b.object->getWorldTransform();
            b.lastPosition = FromBt(t.getOrigin());
            b.lastRotation = FromBt(t.getRotation());
            o->GetTransform().SetPosition(b.lastPosition);
            o->GetTransform().SetRotation(b.lastRotation);
            // Read back what the hierarchy stored, so rounding does not look like a move by code.
            b.lastPosition = o->GetTransform().Position();
            b.lastRotation = o->GetTransform().Rotation();
        }
    }

    // A pair that vanished while both sides sleep (or are static) is still touching.
    bool Resting(std::uint32_t serial) const {
        auto it = bySerial.find(serial);
        return it == bySerial.end() || it->second->motionKind == Motion::Static || !it->second->object->isActive();
    }

    struct Delivery {
        Handle<SceneObject> target;
        Handle<Collider> self;
        Handle<Collider> other;
        bool enter;
        float when;
    };

    void AddDeliveries(std::vector<Delivery>& out, const Pair& p, bool enter) {
        Body* a = bySerial.count(p.a) ? bySerial[p.a] : nullptr;
        Body* b = bySerial.count(p.b) ? bySerial[p.b] : nullptr;
        if (!a || !b || a->colliders.empty() || b->colliders.empty()) return;
        auto pick = [](Body& x, int i) { return x.colliders[i >= 0 && i < static_cast<int>(x.colliders.size()) ? i : 0]; };
        const Handle<Collider> ca = pick(*a, p.colliderA), cb = pick(*b, p.colliderB);
        auto targets = [](Body& x, const Handle<Collider>& c) {
            std::vector<Handle<SceneObject>> t{static_cast<SceneObject*>(Object::Resolve(x.owner))};
            if (Collider* col = c.Get(); col && col->GetSceneObject().Id() != x.owner) t.push_back(&col->GetSceneObject());
            return t;
        };
        for (auto& t : targets(*a, ca)) out.push_back({t, ca, cb, enter, p.when});
        for (auto& t : targets(*b, cb)) out.push_back({t, cb, ca, enter, p.when});
    }

    static bool Live(const Collider* c) {
        return c && !c->IsDestroyRequested() && !c->GetSceneObject().IsDestroyRequested() && c->IsActiveAndEnabled();
    }

    void Deliver(std::vector<Delivery>& list) {
        std::stable_sort(list.begin(), list.end(), [](const Delivery& x, const Delivery& y) { return x.when < y.when; });
        for (auto& d : list) {
            SceneObject* target = d.target.Get();
            Collider* self = d.self.Get();
            Collider* other = d.other.Get();
            if (!target || target->IsDestroyRequested() || !Live(self) || !Live(other)) continue;
            auto* events = target->GetComponent<TriggerEvents>();
            if (!events || !events->IsActiveAndEnabled()) continue;
            try {
                if (d.enter) events->RaiseEnter(*other);
                else events->RaiseExit(*other);
            } catch (const std::exception& e) {
                Log::Error(std::string("Unhandled error in a trigger handler: ") + e.what(), target);
            }
        }
    }

    // Before the step: which detect-only bodies the triggers touch where everything stands now.
    void FindTouching() {
        touching.clear();
        if (ListOf(BodyList::DetectOnly).empty()) return;
        // A kinematic body takes its pose from its motion state when the step starts; it is taken
        // here first so that the query sees what the simulation will see.
        for (Body* b : ListOf(BodyList::Moving))
            if (b->trigger && b->motionKind == Motion::Kinematic) {
                btTransform t;
                b->motion->getWorldTransform(t);
                b->object->setWorldTransform(t);
            }
        ContactFinder::Touching(query, dispatcher, world.getDispatchInfo(), ListOf(BodyList::Moving), ListOf(BodyList::Static), touching);
    }

    void Contacts() {
        std::unordered_map<std::uint64_t, Pair> now;
        btCollisionWorld* detect = ListOf(BodyList::DetectOnly).empty() ? nullptr : &query;
        ContactFinder::Collect(world, dispatcher, detect, ListOf(BodyList::Moving), touching, now);
        std::vector<Delivery> list;
        for (auto& [key, p] : now)
            if (!pairs.count(key)) AddDeliveries(list, p, true);
        for (auto& [key, p] : pairs)
            if (!now.count(key)) {
                if (Resting(p.a) && Resting(p.b)) now.emplace(key, p);
                else AddDeliveries(list, p, false);
            }
        pairs = std::move(now);
        Deliver(list);
    }

    Runtime& runtime;
    std::uint64_t handlerKey = 0;
    std::uint64_t flushKey = 0;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btDbvtBroadphase queryBroadphase;
    btCollisionWorld query;  // the detect-only bodies
    std::unordered_map<std::uint64_t, std::unique_ptr<Body>> bodies;  // by owner object
    std::vector<Body*> lists[3];  // the same bodies by BodyList, walked by the per-step passes without chasing map nodes
    std::unordered_map<std::uint32_t, Body*> bySerial;
    std::vector<ObjectId> dirty;
    std::unordered_set<std::uint64_t> dirtySet;
    std::unordered_map<std::uint64_t, Pair> pairs;  // trigger contacts of the last step
    std::unordered_set<std::uint32_t> removedSerials;  // bodies removed in the flush under way
    std::vector<Pair> touching;                     // detect-only bodies touched at this step's start
    std::uint32_t nextSerial = 1;
    std::int64_t steps = 0;
    bool stepping = false;
};

PhysicsWorld::PhysicsWorld(Runtime& runtime) : _impl(std::make_unique<Impl>(runtime)) {
    _impl->handlerKey = runtime.Loop().AddHandler(FramePhase::PhysicsStep, [this] { Step(_impl->runtime.GetClock().fixedDeltaTime); });
    // After the frame's destructions, so that destroyed bodies leave even in frames without a step.
    _impl->flushKey = runtime.Loop().AddHandler(FramePhase::EndOfFrame, [this] {
        if (!_impl->stepping) _impl->Flush();
    });
}

PhysicsWorld::~PhysicsWorld() {
    if (auto* rt = Runtime::TryCurrent(); rt == &_impl->runtime) {
        rt->Loop().RemoveHandler(_impl->handlerKey);
        rt->Loop().RemoveHandler(_impl->flushKey);
    }
}

PhysicsWorld& PhysicsWorld::Current() { return Runtime::Current().Service<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::TryCurrent() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->FindService<PhysicsWorld>() : nullptr;
}

Vec3 PhysicsWorld::Gravity() const { return FromBt(_impl->world.getGravity()); }
void PhysicsWorld::SetGravity(const Vec3& g) { _impl->world.setGravity(ToBt(g)); }
std::size_t PhysicsWorld::BodyCount() const { return _impl->bodies.size(); }
std::int64_t PhysicsWorld::StepCount() const { return _impl->steps; }

PhysicsDetail::Body* PhysicsWorld::BodyOf(const SceneObject& owner) const {
    auto it = _impl->bodies.find(owner.Id().Packed());
    return it == _impl->bodies.end() ? nullptr : it->second.get();
}

void PhysicsWorld::MarkDirty(const SceneObject& owner) {
    if (_impl->dirtySet.insert(owner.Id().Packed()).second) _impl->dirty.push_back(owner.Id());
}

void PhysicsWorld::MarkTreeDirty(const SceneObject& root) {
    MarkDirty(root);
    for (auto& c : root.ChildObjects()) MarkTreeDirty(*c);
}

void PhysicsWorld::Step(float dt) {
    if (_impl->stepping) throw InvalidOperationError("PhysicsWorld::Step was called from inside a physics step or a trigger handler.");
    if (!(dt > 0)) return;
    Impl& m = *_impl;
    m.stepping = true;
    try {
        m.Flush();
        m.ReadPoses();
        m.FindTouching();
        m.world.stepSimulation(dt, 1, dt);
        ++m.steps;
        m.WritePoses();
        m.Contacts();
        m.Flush();  // bodies destroyed or disabled by the handlers leave the world now
    } catch (...) {
        m.stepping = false;
        throw;
    }
    m.stepping = false;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, bool hitTriggers) {
    if (!(maxDistance > 0)) throw ArgumentOutOfRangeError("maxDistance", "must be positive");
    const Vec3 dir = direction.Normalized();
    if (dir.SqrLength() == 0) throw ArgumentOutOfRangeError("direction", "must not be the zero vector");
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        bool triggers = false;
        int child = 0;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return (triggers || o->hasContactResponse()) && ClosestRayResultCallback::needsCollision(proxy);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
    };
    if (!_impl->stepping) _impl->Flush();
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    Callback cb(from, to);
    cb.triggers = hitTriggers;
    _impl->world.rayTest(from, to, cb);
    if (!_impl->ListOf(BodyList::DetectOnly).empty()) {
        // Detect-only bodies are solid to rays; their poses may be a step old when no trigger
        // asked for them.
        for (Body* b : _impl->ListOf(BodyList::DetectOnly)) _impl->ReadPose(*b);
        Callback detect(from, to);
        detect.triggers = hitTriggers;
        _impl->query.rayTest(from, to, detect);
        if (detect.hasHit() && (!cb.hasHit() || detect.m_closestHitFraction < cb.m_closestHitFraction)) {
            cb.m_collisionObject = detect.m_collisionObject;
            cb.m_closestHitFraction = detect.m_closestHitFraction;
            cb.m_hitPointWorld = detect.m_hitPointWorld;
            cb.m_hitNormalWorld = detect.m_hitNormalWorld;
            cb.child = detect.child;
        }
    }
    if (!cb.hasHit()) return false;
    auto* body = static_cast<Body*>(cb.m_collisionObject->getUserPointer());
    if (!body || body->colliders.empty()) return false;
    const int i = cb.child >= 0 && cb.child < static_cast<int>(body->colliders.size()) ? cb.child : 0;
    hit.collider = body->colliders[i].Get();
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld);
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return hit.collider != nullptr;
}

}  // namespace Engine
