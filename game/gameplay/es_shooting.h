#pragma once
// Shooting. Every frame of an active round, each unit whose target finder is aimed at a visible
// target fires when the game clock has reached its weapon's next shot time (at most once a frame).
// Each shot launches a bullet from the muzzle toward the target; the bullet damages the first health
// of another entity it touches, with the weapon's damage at that moment, and is removed then or after
// five seconds of game time. Losing the round ends the units' own reactions to shots and aiming.

#include "engine/core/math.h"
#include "framework/ecs/system_class.h"
#include "game/config/fwd.h"
#include "game/gameplay/fwd.h"

namespace Oskerra::Quorrin::Systems {

class ESShooting : public Trevalo::Core::ECS::SystemClass<ESShooting> {
    ENGINE_REFLECTED(ESShooting)
public:
    static Trevalo::Core::ECS::SystemDeclarations Declarations();
    /// Game-time seconds a bullet lives when it hits nothing.
    static constexpr float BulletLifetime = 5;

protected:
    /// Awaits MConfig, then MGame, then MWorld.
    Engine::Task<> OnSystemEnable() override;
    /// Binds the round loss and the weapon's shots of the entity (both end when it leaves).
    void OnEntityRegistered(Trevalo::Core::ECS::Entity* entity) override;
    void OnSystemUpdate() override;

private:
    /// One shot's bullet; nothing without a target or a bullet template.
    void Fire(Trevalo::Core::ECS::Entity& shooter, Components::CWeapon& weapon, Components::CFindTarget& finder);
    Engine::Vec3 AimPoint(const Components::CFindTarget& finder) const;

    Engine::Handle<AppManagers::MConfig> _config;
    Engine::Handle<AppManagers::MGame> _game;
    Engine::Handle<AppManagers::MWorld> _world;
};

}  // namespace Oskerra::Quorrin::Systems
