#pragma once
// A fired bullet: a light trigger body pushed once by the shooting system, which listens to its
// trigger contacts to deal the hit.

#include "engine/core/disposable.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/reactive/signal.h"
#include "framework/ecs/entity_component.h"

namespace Oskerra::Quorrin::Components {

class CBullet : public Trevalo::Core::ECS::EntityComponent<CBullet> {
    ENGINE_REFLECTED(CBullet)
public:
    ~CBullet() override;

    /// Size of the launch impulse, N·s (the bullet's speed is this divided by its mass).
    float BulletForce() const { return _bulletForce; }
    /// The rigid body on the bullet's object, found when the component is created; may be null.
    Engine::RigidBody* Rb() const { return _rb.Get(); }
    /// Fired for every collider that enters the bullet's trigger (valid during the call only), from
    /// creation for as long as the bullet lives.
    Engine::Signal<Engine::Collider*> TriggerEnterRx;

protected:
    void OnComponentCreation() override;

private:
    float _bulletForce = 50;
    Engine::Handle<Engine::RigidBody> _rb;
    Engine::Disposable _triggerSubscription;
};

}  // namespace Oskerra::Quorrin::Components
