/*
 * Turns the physics engine's enter events for the bullet's own object into its TriggerEnterRx
 * signal, from creation until destruction.
 */
#include "game/gameplay/components/c_bullet.h"

#include "engine/core/scene_object.h"
#include "engine/physics/trigger_events.h"

namespace Oskerra::Quorrin::Components {

ENGINE_REFLECT(CBullet, "Oskerra.Quorrin.Components.CBullet") {
    r.Base<Trevalo::Core::ECS::EntityComponent<>>().Field("_bulletForce", &CBullet::_bulletForce);
}

// The callback captures this bullet, so the subscription has to end before the object is gone.
CBullet::~CBullet() { _triggerSubscription.Dispose(); }

void CBullet::OnComponentCreation() {
    _rb = GetComponent<Engine::RigidBody>();
    _triggerSubscription = Engine::TriggerEvents::Of(GetSceneObject()).SubscribeEnter([this](Engine::Collider& other) {
        TriggerEnterRx.Fire(&other);
    });
}

}  // namespace Oskerra::Quorrin::Components
