// Trigger contacts of one step: the narrow phase's touching manifolds, the detect-only bodies each
// trigger touches, plus a sweep of every body that travelled far in the step. Bullet's continuous
// collision ignores bodies without contact response, so a small fast bullet could otherwise jump over
// a thin trigger (or a trigger bullet over a target) between two steps. Detect-only bodies sit in a
// query world of their own that is never stepped: nothing compares them with each other, and they
// are found only by the triggers' own queries, made as the simulation's narrow phase would make them
// (the same contact algorithms, the same order of the two bodies, the poses of the step's start).
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/internal/physics_state.h"

namespace Engine::PhysicsDetail {
namespace {

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

Body* BodyOf(const btCollisionObject* o) { return o ? static_cast<Body*>(o->getUserPointer()) : nullptr; }

void Record(std::unordered_map<std::uint64_t, Pair>& now, Body& x, int cx, Body& y, int cy, float when) {
    const std::uint64_t key = PairKey(x.serial, y.serial);
    auto it = now.find(key);
    if (it != now.end()) {
        if (when < it->second.when) it->second.when = when;
        return;
    }
    Pair p;
    const bool xFirst = x.serial < y.serial;
    p.a = xFirst ? x.serial : y.serial;
    p.b = xFirst ? y.serial : x.serial;
    p.colliderA = xFirst ? cx : cy;
    p.colliderB = xFirst ? cy : cx;
    p.when = when;
    now.emplace(key, p);
}

// Every object the swept shape touches, not only the closest.
struct AllHits : btCollisionWorld::ConvexResultCallback {
    Body* self = nullptr;
    struct Hit {
        Body* body;
        int child;
        float fraction;
    };
    std::vector<Hit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        Body* other = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return other && other != self && (self->trigger || other->trigger);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        if (Body* other = BodyOf(r.m_hitCollisionObject))
            hits.push_back({other, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0, float(r.m_hitFraction)});
        return m_closestHitFraction;  // unchanged: keep collecting farther hits
    }
};

// The detect-only bodies whose boxes in the query world overlap a trigger's box.
struct Candidates : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

bool Accepts(const Body& a, const Body& b) { return (a.group & b.mask) != 0 && (b.group & a.mask) != 0; }

// Every detect-only body a trigger touches, decided as the simulation decides a pair: the same
// contact algorithms, the older body first (the order in which its pair cache hands a pair to the
// narrow phase), on the poses both have when the step starts (the simulation finds its contacts
// before it moves the bodies), touching when a contact point lies at or inside the surfaces.
void Touch(btCollisionWorld& query, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info, Body& trigger, std::vector<Pair>& out) {
    btVector3 lo, hi;
    trigger.object->getCollisionShape()->getAabb(trigger.object->getWorldTransform(), lo, hi);
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    Candidates candidates;
    query.getBroadphase()->aabbTest(lo - margin, hi + margin, candidates);
    // The candidates come in the tree's order; the contacts go out in the bodies' order.
    std::sort(candidates.found.begin(), candidates.found.end(),
              [](const btCollisionObject* x, const btCollisionObject* y) { return BodyOf(x)->serial < BodyOf(y)->serial; });
    for (btCollisionObject* o : candidates.found) {
        Body* other = BodyOf(o);
        if (!other || other == &trigger || !Accepts(trigger, *other)) continue;
        Body& first = trigger.serial < other->serial ? trigger : *other;
        Body& second = &first == &trigger ? *other : trigger;
        const btCollisionObjectWrapper w0(nullptr, first.object->getCollisionShape(), first.object.get(), first.object->getWorldTransform(), -1, -1);
        const btCollisionObjectWrapper w1(nullptr, second.object->getCollisionShape(), second.object.get(), second.object->getWorldTransform(), -1, -1);
        btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        if (!algorithm) continue;
        btManifoldResult result(&w0, &w1);
        algorithm->processCollision(&w0, &w1, info, &result);
        btManifoldArray manifolds;
        algorithm->getAllContactManifolds(manifolds);
        bool touching = false;
        for (int i = 0; i < manifolds.size() && !touching; ++i) {
            const btPersistentManifold* m = manifolds[i];
            Body* a = BodyOf(m->getBody0());
            Body* b = BodyOf(m->getBody1());
            if (!a || !b) continue;
            for (int k = 0; k < m->getNumContacts() && !touching; ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                if (pt.getDistance() > 0) continue;
                Pair p;
                const bool aFirst = a->serial < b->serial;
                p.a = aFirst ? a->serial : b->serial;
                p.b = aFirst ? b->serial : a->serial;
                p.colliderA = aFirst ? pt.m_index0 : pt.m_index1;
                p.colliderB = aFirst ? pt.m_index1 : pt.m_index0;
                out.push_back(p);
                touching = true;
            }
        }
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
    }
}

void Sweep(btCollisionWorld& world, Body& b, const btTransform& from, const btTransform& to, std::unordered_map<std::uint64_t, Pair>& now) {
    AllHits cb;
    cb.self = &b;
    cb.m_collisionFilterGroup = b.group;
    cb.m_collisionFilterMask = b.mask;
    world.convexSweepTest(static_cast<const btConvexShape*>(b.sweepShape), from, to, cb);
    for (auto& h : cb.hits) Record(now, b, 0, *h.body, h.child, h.fraction);
}

}  // namespace

void ContactFinder::Touching(btCollisionWorld& query, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info,
                             const std::vector<Body*>& moving, const std::vector<Body*>& statics, std::vector<Pair>& out) {
    for (const std::vector<Body*>* list : {&moving, &statics})
        for (Body* b : *list)
            if (b->trigger && (b->motionKind == Motion::Static || b->object->isActive())) Touch(query, dispatcher, info, *b, out);
}

void ContactFinder::Collect(btDiscreteDynamicsWorld& world, btCollisionDispatcher& dispatcher, btCollisionWorld* query,
                            const std::vector<Body*>& moving, const std::vector<Pair>& touching,
                            std::unordered_map<std::uint64_t, Pair>& now) {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        Body* a = BodyOf(m->getBody0());
        Body* b = BodyOf(m->getBody1());
        if (!a || !b || !(a->trigger || b->trigger)) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() <= 0) {
                Record(now, *a, pt.m_index0, *b, pt.m_index1, 1.0f);
                break;
            }
        }
    }

    for (const Pair& p : touching) now.emplace(PairKey(p.a, p.b), p);

    for (Body* body : moving) {
        Body& b = *body;
        if (!b.sweepShape || !b.object->isActive()) continue;
        const btTransform& end = b.object->getWorldTransform();
        const btVector3 travel = end.getOrigin() - ToBt(b.stepStartPosition);
        if (travel.length2() <= b.sweepThreshold * b.sweepThreshold) continue;
        const btTransform local(ToBt(b.sweepLocalRotation), ToBt(b.sweepLocalPosition));
        const btTransform from = btTransform(ToBt(b.stepStartRotation), ToBt(b.stepStartPosition)) * local;
        // Rotation is ignored over the sweep (Bullet's convex casts expect it to be small).
        btTransform to = end * local;
        to.setBasis(from.getBasis());
        Sweep(world, b, from, to, now);
        // Only triggers find detect-only bodies.
        if (query && b.trigger) Sweep(*query, b, from, to, now);
    }
}

}  // namespace Engine::PhysicsDetail
