#pragma once
// Bot movement. When a bot starts to match (its target finder already aimed at the tower) the system
// turns it toward the tower and, 0.1 s of game time later, sends its agent there; a fast bot's
// destination lies 10 units beyond the tower so that it drives past, and each time it gets there it
// is sent 10 units beyond the tower again from where it stands, so it keeps making passes instead of
// waiting out of the tower's reach. Every frame it reports whether the bot moves and stops the agent
// when the round is over, when a bot other than a fast one sees its target, or when the target is
// gone. A stopped agent is never restarted.

#include "engine/core/math.h"
#include "framework/ecs/system_class.h"
#include "game/config/fwd.h"
#include "game/gameplay/fwd.h"

namespace Oskerra::Quorrin::Systems {

class ESNavMeshMovement : public Trevalo::Core::ECS::SystemClass<ESNavMeshMovement> {
    ENGINE_REFLECTED(ESNavMeshMovement)
public:
    static Trevalo::Core::ECS::SystemDeclarations Declarations();

    /// Where a bot at `botPosition` drives for a target at `targetPosition`: the target itself, or
    /// for a fast bot 10 units further along the line from the bot to the target.
    static Engine::Vec3 DestinationFor(bool fast, const Engine::Vec3& botPosition, const Engine::Vec3& targetPosition);

protected:
    /// Awaits MConfig, then MGame, then MWorld (the targeting system awaits the same, in the same order,
    /// so it matches a new bot first).
    Engine::Task<> OnSystemEnable() override;
    void OnEntityRegistered(Trevalo::Core::ECS::Entity* entity) override;
    void OnSystemUpdate() override;

private:
    Engine::Handle<AppManagers::MConfig> _config;
    Engine::Handle<AppManagers::MGame> _game;
    Engine::Handle<AppManagers::MWorld> _world;
};

}  // namespace Oskerra::Quorrin::Systems
