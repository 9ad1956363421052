#pragma once
// A simulated body: the colliders on its object (and on children without a body of their own) give
// it its shape. Dynamic bodies write their pose to the object after each fixed step; kinematic ones
// follow the object's transform and push dynamic bodies out of the way.
//
// A kinematic body may be detect-only: it pushes nothing and nothing collides with it, but triggers
// find it as they find any kinematic body (the same enter and exit contacts, swept fast triggers
// included) and rays hit it where its object stands. The world keeps such bodies out of the
// simulation, reads their poses only in steps that have a trigger and only from objects that moved,
// and never tests them against each other: a crowd of them costs little while no trigger flies. A
// body of trigger colliders cannot be detect-only (it is what finds them).

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace Engine {

class RigidBody : public Behaviour {
    ENGINE_REFLECTED(RigidBody)
public:
    /// Kilograms; must be positive (ignored while kinematic).
    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    /// Only triggers and rays reach this body (see above); it has an effect only while kinematic.
    bool IsDetectOnly() const { return _detectOnly; }
    void SetDetectOnly(bool detectOnly);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    /// Linear drag per second (0: none); the velocity loses drag × dt of itself each step.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);

    /// World-space metres per second.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    /// World-space radians per second.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& velocity);

    /// A force in newtons applied during the next fixed step (then cleared).
    void AddForce(const Vec3& force);
    /// An instantaneous change of momentum in N·s: the velocity changes by impulse / mass at once.
    void AddImpulse(const Vec3& impulse);
    /// An explosion's impulse: `force` N·s along the direction from the centre (lowered by
    /// `upwardsModifier` metres, which lifts what it throws) to the body, scaled by 1 - distance /
    /// `radius`; nothing beyond the radius. A radius of 0 reaches everywhere at full force.
    void AddExplosionImpulse(float force, const Vec3& centre, float radius, float upwardsModifier = 0);

    /// The world position of the body (its object's position until the body is built).
    Vec3 Position() const;
    bool IsSleeping() const;
    void WakeUp();

protected:
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    friend class PhysicsWorld;
    void SettingsChanged();

    float _mass = 1;
    bool _isKinematic = false;
    bool _detectOnly = false;
    bool _useGravity = true;
    float _drag = 0;
    float _angularDrag = 0.05f;
    // Velocities and forces kept here while no simulated body exists (before the first step).
    Vec3 _velocity;
    Vec3 _angularVelocity;
    Vec3 _pendingForce;
};

}  // namespace Engine
