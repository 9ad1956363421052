/*
 * Turns a weapon's shoot signal into a bullet that deals damage on contact. The per-frame update
 * only decides when a weapon may shoot and raises its Shoot signal. The subscription made when the
 * entity was matched answers that signal and launches the bullet, so raising Shoot from elsewhere
 * launches one too, without the round, visibility or timing checks. The bullet then carries its
 * own small record of the shot, because the weapon and the shooter may be gone by the time it
 * lands.
 */
#include "game/gameplay/es_shooting.h"

#include <memory>

#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "framework/ecs/entity.h"
#include "framework/ecs/systems_entity_disposable_extension.h"
#include "framework/managers/managers.h"
#include "game/config/mconfig.h"
#include "game/gameplay/components/c_bullet.h"
#include "game/gameplay/components/c_find_target.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_weapon.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/mworld.h"

namespace Oskerra::Quorrin::Systems {

using Components::CBullet;
using Components::CFindTarget;
using Components::CHealth;
using Components::CWeapon;
using Trevalo::Core::ECS::Entity;
using Trevalo::Core::ECS::SystemsEntityDisposableExtension;
using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(ESShooting, "Oskerra.Quorrin.Systems.ESShooting") {}

// Listed for automatic creation with the other gameplay systems, in their order, in
// es_nav_mesh_movement.cpp (one list, so that the order does not depend on static initialisation).

Trevalo::Core::ECS::SystemDeclarations ESShooting::Declarations() {
    using namespace Trevalo::Core::ECS;
    // The place among the systems is not set here but by the argument order of
    // SystemClasses::Register in gameplay_types.cpp, where this system comes after targeting and
    // movement.
    return {RegisterAutomatically{}, OnEntitiesWithComponents<CWeapon, CFindTarget>{}};
}

// Until the second await has finished, _game is empty and OnSystemUpdate returns at once, so no
// weapon fires before the round manager is known.
Engine::Task<> ESShooting::OnSystemEnable() {
    _config = co_await Managers::ResolveAsync<AppManagers::MConfig>();
    _game = co_await Managers::ResolveAsync<AppManagers::MGame>();
    _world = co_await Managers::ResolveAsync<AppManagers::MWorld>();
}

void ESShooting::OnEntityRegistered(Entity* entity) {
    CWeapon* weapon = entity->EComponent<CWeapon>();
    CFindTarget* finder = entity->EComponent<CFindTarget>();
    if (!weapon || !finder) return;
    Engine::Handle<CWeapon> weaponHandle = weapon;
    Engine::Handle<CFindTarget> finderHandle = finder;
    if (AppManagers::MGame* game = _game.Get()) {
        // Captures handles, not pointers, since either component may be destroyed before the round
        // ends.
        auto stop = [weaponHandle, finderHandle] {
            if (CWeapon* w = weaponHandle.Get()) w->LifetimeDisposables.Clear();
            if (CFindTarget* f = finderHandle.Get()) f->LifetimeDisposables.Clear();
        };
        SystemsEntityDisposableExtension::AddToEntityDisposable(game->LoseConditionReached.Subscribe(stop), this, entity);
        // A won round stops the weapons as a lost one does.
        SystemsEntityDisposableExtension::AddToEntityDisposable(game->OnRoundStopped.Subscribe(stop), this, entity);
    }
    Engine::Handle<Entity> shooter = entity;
    // The shot needs the entity and both components alive at the moment of the signal; if one is
    // gone, the signal is ignored.
    SystemsEntityDisposableExtension::AddToEntityDisposable(weapon->Shoot.Subscribe([this, shooter, weaponHandle, finderHandle] {
        Entity* e = shooter.Get();
        CWeapon* w = weaponHandle.Get();
        CFindTarget* f = finderHandle.Get();
        if (e && w && f) Fire(*e, *w, *f);
    }), this, entity);
}

void ESShooting::OnSystemUpdate() {
    AppManagers::MGame* game = _game.Get();
    if (!game || !game->RoundIsActive) return;
    ForEachMatched<CFindTarget, CWeapon>([](Entity&, CFindTarget& finder, CWeapon& weapon) {
        if (!finder.LookAtTarget || !finder.TargetIsVisible) return;
        const double now = Engine::Time::GameTime();
        // FireRate is the number of seconds between shots, not shots per second. The next time
        // counts from now, not from the time that was due: with a rate of 0.5, a shot due at 10.0
        // but fired at 10.02 sets the next to 10.52. Time lost while the target was hidden is
        // therefore not made up with a burst.
        if (now >= weapon.NextShootTime) {
            weapon.Shoot.Fire();
            weapon.NextShootTime = static_cast<float>(now + weapon.FireRate);
        }
    });
}

Engine::Vec3 ESShooting::AimPoint(const CFindTarget& finder) const {
    // Dereferences the target unchecked; Fire has already returned if there is none.
    Engine::Transform& target = *finder.Target.Value();
    if (finder.IsBot()) return target.Position();
    // The tower aims at the bot's model, half a metre up; a bot without one is aimed at its origin.
    const Engine::Animator* model = target.GetSceneObject().GetComponentInChildren<Engine::Animator>();
    // The half metre is added in both cases: a target at (3, 0, 4) without an Animator is aimed at
    // (3, 0.5, 4).
    return (model ? model->GetTransform().Position() : target.Position()) + Engine::Vec3{0, 0.5f, 0};
}

void ESShooting::Fire(Entity& shooter, CWeapon& weapon, CFindTarget& finder) {
    if (!finder.Target.Value().Get()) return;
    const Engine::Transform& muzzle = weapon.MuzzleT() ? *weapon.MuzzleT() : weapon.GetTransform();
    const Engine::Vec3 from = muzzle.Position();
    // Stored before the template check, so the weapon's direction is updated even when no bullet
    // can be made.
    weapon.ShootDirection = (AimPoint(finder) - from).Normalized();

    const Engine::SceneObject* prefab = weapon.BulletPrefab();
    if (!prefab) {
        ELogWarning("The weapon has no bullet template; the shot fires nothing.", &weapon);
        return;
    }
    // A zero direction gives nothing to look along, so the bullet keeps the identity rotation.
    const Engine::Quat rotation =
        weapon.ShootDirection.SqrLength() > 0 ? Engine::Quat::LookRotation(weapon.ShootDirection) : Engine::Quat::Identity();
    Core::LevelData* level = _world ? _world->CurrentLevel.Value().Get() : nullptr;
    Engine::World& world = Engine::World::Current();
    Engine::SceneObject* bulletObject = world.Instantiate(prefab, from, rotation, level ? &level->GetTransform() : nullptr);
    // Scheduled before the component check below, so an object without a CBullet is removed after
    // its lifetime as well.
    world.Destroy(bulletObject, BulletLifetime);

    CBullet* bullet = bulletObject->GetComponent<CBullet>();
    if (!bullet) {
        ELogError("The bullet template has no CBullet; the bullet cannot hit.", &weapon);
        return;
    }
    if (Engine::RigidBody* rb = bullet->Rb()) rb->AddImpulse(weapon.ShootDirection * bullet->BulletForce());

    // The hit reads the weapon's damage when it happens; a weapon destroyed meanwhile (its bot died)
    // deals what it dealt when it fired.
    struct Shot {
        Engine::Handle<CWeapon> weapon;
        Engine::Handle<Entity> shooter;
        Engine::Handle<Engine::SceneObject> bullet;
        float damageAtFire;
        bool spent = false;
    };
    // Shared, so that the spent mark set by one contact is seen by the next.
    auto shot = std::make_shared<Shot>(Shot{&weapon, &shooter, bulletObject, weapon.Damage});
    bullet->TriggerEnterRx.Subscribe([shot](Engine::Collider* other) {
        // A bullet can touch several colliders before it is gone; only the first one with an
        // accepted health takes damage.
        if (shot->spent || !other) return;
        CHealth* health = other->GetSceneObject().GetComponent<CHealth>();
        if (!health) return;
        Entity* target = health->Entity();
        // Touching the shooter does not use up the bullet, which often starts close to it. A
        // health without an entity still takes the hit.
        if (target && target == shot->shooter.Get()) return;
        // Marked before the damage signal, so that nothing its listeners set off can make this
        // bullet hit twice.
        shot->spent = true;
        const CWeapon* w = shot->weapon.Get();
        health->TakeDamage.Fire(w ? w->Damage : shot->damageAtFire);
        if (Engine::SceneObject* b = shot->bullet.Get()) Engine::World::Current().Destroy(b);
    });
}

}  // namespace Oskerra::Quorrin::Systems
