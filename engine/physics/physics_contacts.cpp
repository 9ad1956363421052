// Trigger contacts of one step: the narrow phase's touching manifolds, plus a sweep of every body
// that travelled far in the step. Bullet's continuous collision ignores bodies without contact
// response, so a small fast bullet could otherwise jump over a thin trigger (or a trigger bullet over
// a target) between two steps.
#include <btBulletDynamicsCommon.h>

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

}  // namespace

void ContactFinder::Collect(btDiscreteDynamicsWorld& world, btCollisionDispatcher& dispatcher,
                            const std::unordered_map<std::uint32_t, Body*>& bySerial,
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

    for (auto& [serial, body] : bySerial) {
        Body& b = *body;
        if (b.motionKind == Motion::Static || !b.sweepShape || !b.object->isActive()) continue;
        const btTransform& end = b.object->getWorldTransform();
        const btVector3 travel = end.getOrigin() - ToBt(b.stepStartPosition);
        if (travel.length2() <= b.sweepThreshold * b.sweepThreshold) continue;
        const btTransform local(ToBt(b.sweepLocalRotation), ToBt(b.sweepLocalPosition));
        const btTransform from = btTransform(ToBt(b.stepStartRotation), ToBt(b.stepStartPosition)) * local;
        // Rotation is ignored over the sweep (Bullet's convex casts expect it to be small).
        btTransform to = end * local;
        to.setBasis(from.getBasis());
        AllHits cb;
        cb.self = &b;
        cb.m_collisionFilterGroup = b.group;
        cb.m_collisionFilterMask = b.mask;
        world.convexSweepTest(static_cast<const btConvexShape*>(b.sweepShape), from, to, cb);
        for (auto& h : cb.hits) Record(now, b, 0, *h.body, h.child, h.fraction);
    }
}

}  // namespace Engine::PhysicsDetail
