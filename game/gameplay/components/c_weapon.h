#pragma once
// The weapon of a fighting unit: what it fires, from where and how often. The shooting system reads
// and writes the timing fields; owners set Damage and FireRate from their stats.

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reactive/signal.h"
#include "framework/ecs/entity_component.h"

namespace Oskerra::Quorrin::Components {

class CWeapon : public Trevalo::Core::ECS::EntityComponent<CWeapon> {
    ENGINE_REFLECTED(CWeapon)
public:
    /// The bullet template (its root carries the bullet component); may be unset on placeholders.
    Engine::SceneObject* BulletPrefab() const { return _bulletPrefab.Get(); }
    /// Where bullets leave; null when the template sets none.
    Engine::Transform* MuzzleT() const { return _muzzleT.Get(); }

    /// Damage of each bullet, read when the bullet hits.
    float Damage = 0;
    /// Seconds between two shots (an interval, not a frequency); 1 / _baseFireRate until set.
    float FireRate = 0;
    /// Unit direction of the last shot.
    Engine::Vec3 ShootDirection;
    /// Game time (seconds) before which the weapon does not fire again.
    float NextShootTime = 0;
    /// Fired once per shot.
    Engine::Signal<> Shoot;

protected:
    void OnComponentCreation() override;

private:
    Engine::Handle<Engine::SceneObject> _bulletPrefab;
    Engine::Handle<Engine::Transform> _muzzleT;
    /// Shots per second used until an owner sets FireRate.
    float _baseFireRate = 0.5f;
};

}  // namespace Oskerra::Quorrin::Components
