/*
 * Keeps a body's settings and passes velocities, forces and impulses to Bullet. Each motion call
 * first looks up the live Bullet body through `Simulated`; while there is none, velocities and
 * forces collect in members instead. Changed settings are not written to the live body: the
 * setters mark the object dirty, and the physics world rebuilds its body before the next step.
 */
#include "engine/physics/rigid_body.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/scene_object.h"
#include "engine/physics/internal/physics_state.h"
#include "engine/physics/physics_world.h"

namespace Engine {

// Covers the settings only; the stored velocities and `_pendingForce` are runtime state and are
// not registered here.
ENGINE_REFLECT(RigidBody, "Engine.RigidBody") {
    r.Field("_mass", &RigidBody::_mass)
        .Field("_isKinematic", &RigidBody::_isKinematic)
        .Field("_detectOnly", &RigidBody::_detectOnly)
        .Field("_useGravity", &RigidBody::_useGravity)
        .Field("_drag", &RigidBody::_drag)
        .Field("_angularDrag", &RigidBody::_angularDrag);
}

namespace {

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The simulated body of a rigid body that takes part in the simulation, or nullptr.
btRigidBody* Simulated(const RigidBody& rb) {
    if (!rb.IsActiveAndEnabled()) return nullptr;
    PhysicsWorld* world = PhysicsWorld::TryCurrent();
    if (!world) return nullptr;
    PhysicsDetail::Body* body = world->BodyOf(rb.GetSceneObject());
    // The body found for the object must have been built for this very component, otherwise it
    // counts as not simulated.
    return body && body->rigidBody.Get() == &rb ? body->AsRigid() : nullptr;
}

}  // namespace


// The whole tree is marked because colliders on child objects may now belong to this body.
void RigidBody::WhenEnabled() { PhysicsWorld::Current().MarkTreeDirty(GetSceneObject()); }

void RigidBody::WhenDisabled() {
    // Bullet's velocities are copied before the tree is marked, so `Velocity()` can still answer
    // once the body is gone.
    if (btRigidBody* b = Simulated(*this); b && !_isKinematic) {
        _velocity = FromBt(b->getLinearVelocity());
        _angularVelocity = FromBt(b->getAngularVelocity());
    }
    // `TryCurrent` avoids creating a world merely to report a removal.
    if (PhysicsWorld* w = PhysicsWorld::TryCurrent()) w->MarkTreeDirty(GetSceneObject());
}

void RigidBody::SettingsChanged() {
    // A disabled component needs no rebuild, since `WhenEnabled` marks the tree later.
    if (!IsActiveAndEnabled()) return;
    if (PhysicsWorld* w = PhysicsWorld::TryCurrent()) w->MarkDirty(GetSceneObject());
}

void RigidBody::SetMass(float mass) {
    // Written as a negation so that NaN is rejected too; `AddImpulse` divides by this value.
    if (!(mass > 0)) throw ArgumentOutOfRangeError("mass", "must be positive");
    _mass = mass;
    SettingsChanged();
}

void RigidBody::SetIsKinematic(bool kinematic) {
    if (kinematic == _isKinematic) return;
    _isKinematic = kinematic;
    SettingsChanged();
}

void RigidBody::SetDetectOnly(bool detectOnly) {
    if (detectOnly == _detectOnly) return;
    _detectOnly = detectOnly;
    SettingsChanged();
}

void RigidBody::SetUseGravity(bool use) {
    if (use == _useGravity) return;
    _useGravity = use;
    SettingsChanged();
}

void RigidBody::SetDrag(float drag) {
    if (!(drag >= 0)) throw ArgumentOutOfRangeError("drag", "must not be negative");
    _drag = drag;
    SettingsChanged();
}

void RigidBody::SetAngularDrag(float drag) {
    if (!(drag >= 0)) throw ArgumentOutOfRangeError("angularDrag", "must not be negative");
    _angularDrag = drag;
    SettingsChanged();
}

Vec3 RigidBody::Velocity() const {
    if (btRigidBody* b = Simulated(*this)) return FromBt(b->getLinearVelocity());
    // `_velocity` can be stale while a body is simulated, so it is read only without one.
    return _isKinematic ? Vec3{} : _velocity;
}

void RigidBody::SetVelocity(const Vec3& v) {
    if (_isKinematic) return;
    _velocity = v;
    if (btRigidBody* b = Simulated(*this)) {
        b->activate(true);
        b->setLinearVelocity(ToBt(v));
    }
}

Vec3 RigidBody::AngularVelocity() const {
    if (btRigidBody* b = Simulated(*this)) return FromBt(b->getAngularVelocity());
    return _isKinematic ? Vec3{} : _angularVelocity;
}

void RigidBody::SetAngularVelocity(const Vec3& v) {
    if (_isKinematic) return;
    _angularVelocity = v;
    if (btRigidBody* b = Simulated(*this)) {
        b->activate(true);
        b->setAngularVelocity(ToBt(v));
    }
}

void RigidBody::AddForce(const Vec3& force) {
    if (_isKinematic) return;
    if (btRigidBody* b = Simulated(*this)) {
        b->activate(true);
        b->applyCentralForce(ToBt(force));
    } else {
        // A force changes velocity only over a step's duration, so it is summed here rather than
        // turned into velocity.
        _pendingForce += force;
    }
}

void RigidBody::AddImpulse(const Vec3& impulse) {
    if (_isKinematic) return;
    if (btRigidBody* b = Simulated(*this)) {
        b->activate(true);  // a sleeping body would drop the impulse
        b->applyCentralImpulse(ToBt(impulse));
    } else {
        // Without a body the velocity change is applied directly: an impulse of 10 on a mass of 2
        // adds 5.
        _velocity += impulse / _mass;
    }
}

void RigidBody::AddExplosionImpulse(float force, const Vec3& centre, float radius, float upwardsModifier) {
    if (!(radius >= 0)) throw ArgumentOutOfRangeError("radius", "must not be negative");
    const Vec3 pos = Position();
    const float distance = Vec3::Distance(pos, centre);
    if (radius > 0 && distance > radius) return;
    // Falls linearly to zero at the radius: force 10, radius 4 and distance 1 give 0.75, an
    // impulse of 7.5. Radius 0 means full strength at any distance.
    const float falloff = radius > 0 ? 1 - distance / radius : 1;
    // Lowering the centre tilts the push upwards; the falloff still uses the real centre.
    Vec3 dir = (pos - (centre - Vec3::Up() * upwardsModifier)).Normalized();
    if (dir.SqrLength() == 0) dir = Vec3::Up();
    AddImpulse(dir * (force * falloff));
}

Vec3 RigidBody::Position() const {
    if (btRigidBody* b = Simulated(*this)) return FromBt(b->getWorldTransform().getOrigin());
    return GetTransform().Position();
}

bool RigidBody::IsSleeping() const {
    btRigidBody* b = Simulated(*this);
    // Without a simulated body the answer is false.
    return b && !b->isActive();
}

void RigidBody::WakeUp() {
    if (btRigidBody* b = Simulated(*this)) b->activate(true);
}

}  // namespace Engine
