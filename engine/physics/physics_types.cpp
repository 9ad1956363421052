/*
 * Registers the physics components with the engine's reflection in one call, including the
 * abstract Collider that the three shapes name as their base.
 */
#include "engine/physics/physics_types.h"

#include "engine/core/reflection.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/trigger_events.h"

namespace Engine {

void RegisterPhysicsTypes() {
    RegisterReflected<Collider, BoxCollider, SphereCollider, CapsuleCollider, RigidBody, TriggerEvents>();
}

}  // namespace Engine
