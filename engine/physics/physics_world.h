#pragma once
// The per-runtime physics service (Runtime::Service<PhysicsWorld>()). It steps the simulation once
// per fixed step in the PhysicsStep phase, after the behaviours' EachPhysicsStep hooks:
//   1. bodies whose colliders or rigid body changed are built or removed (never during a step),
//   2. static and kinematic bodies take their objects' poses; a dynamic body whose object was moved
//      by code since the last step is teleported there,
//   3. the simulation advances one step,
//   4. dynamic bodies write their poses to their objects,
//   5. trigger contacts that began or ended in this step are delivered through TriggerEvents.
// Contacts are valid for the step that reports them only.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace Engine {

class Collider;
class RigidBody;
class Runtime;
class SceneObject;
namespace PhysicsDetail { struct Body; }

/// One ray hit. `collider` is valid until the next step.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;  ///< metres from the ray's origin
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current runtime's physics world, created on first use.
    static PhysicsWorld& Current();
    /// The current runtime's physics world, or nullptr when none was created (or no runtime runs).
    static PhysicsWorld* TryCurrent();

    /// Metres per second squared; (0, -9.81, 0) by default.
    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);

    /// Advances the simulation by `dt` seconds (the main loop calls it with the fixed step).
    void Step(float dt);
    /// Closest hit along a ray of `maxDistance` metres; triggers only when asked.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, bool hitTriggers = false);

    /// Bodies in the simulation (static ones included).
    std::size_t BodyCount() const;
    /// Steps taken since the world was created.
    std::int64_t StepCount() const;

    /// The body of `owner` (the object carrying the rigid body, or a static collider's object) is
    /// rebuilt or removed before the next step. Components call it when they change.
    void MarkDirty(const SceneObject& owner);
    /// Marks `root` and every object below it (a rigid body appeared or vanished above colliders).
    void MarkTreeDirty(const SceneObject& root);
    /// The simulated body of `owner`, or nullptr while it has none (for this module's components).
    PhysicsDetail::Body* BodyOf(const SceneObject& owner) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
