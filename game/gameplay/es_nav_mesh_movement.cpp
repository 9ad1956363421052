#include "game/gameplay/es_nav_mesh_movement.h"

#include "engine/nav/nav_agent.h"
#include "engine/reactive/streams.h"
#include "framework/ecs/entity.h"
#include "framework/ecs/systems_entity_disposable_extension.h"
#include "framework/managers/managers.h"
#include "game/config/mconfig.h"
#include "game/gameplay/components/c_bot.h"
#include "game/gameplay/components/c_find_target.h"
#include "game/gameplay/components/c_nav_mesh_movement.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/mworld.h"

namespace Oskerra::Quorrin::Systems {

using Components::CBot;
using Components::CFindTarget;
using Components::CNavMeshMovement;
using Trevalo::Core::ECS::Entity;
using Trevalo::Core::ECS::SystemsEntityDisposableExtension;
using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(ESNavMeshMovement, "Oskerra.Quorrin.Systems.ESNavMeshMovement") {}

Trevalo::Core::ECS::SystemDeclarations ESNavMeshMovement::Declarations() {
    using namespace Trevalo::Core::ECS;
    return {RegisterAutomatically{}, OnEntitiesWithComponents<CNavMeshMovement, CFindTarget, CBot>{}};
}

namespace {
// How far beyond the tower a fast bot aims, world units.
constexpr float kFastOvershoot = 10;
// Below this speed (m/s) a bot counts as standing.
constexpr float kMovingSpeed = 0.1f;
// The wait between matching a bot and sending it off, seconds of game time.
constexpr float kDepartureDelay = 0.1f;
}  // namespace

Engine::Vec3 ESNavMeshMovement::DestinationFor(bool fast, const Engine::Vec3& botPosition, const Engine::Vec3& targetPosition) {
    if (!fast) return targetPosition;
    return targetPosition + (targetPosition - botPosition).Normalized() * kFastOvershoot;
}

Engine::Task<> ESNavMeshMovement::OnSystemEnable() {
    _config = co_await Managers::ResolveAsync<AppManagers::MConfig>();
    _game = co_await Managers::ResolveAsync<AppManagers::MGame>();
    _world = co_await Managers::ResolveAsync<AppManagers::MWorld>();
}

void ESNavMeshMovement::OnEntityRegistered(Entity* entity) {
    CBot* bot = entity->EComponent<CBot>();
    CFindTarget* finder = entity->EComponent<CFindTarget>();
    CNavMeshMovement* movement = entity->EComponent<CNavMeshMovement>();
    if (!bot || !finder || !movement) return;

    Engine::Handle<CNavMeshMovement> movementHandle = movement;
    SystemsEntityDisposableExtension::AddToEntityDisposable(movement->SetDestination.Subscribe([movementHandle](const Engine::Vec3& position) {
        if (CNavMeshMovement* m = movementHandle.Get())
            if (Engine::NavAgent* agent = m->Agent()) agent->SetDestination(position);
    }), this, entity);

    // Without a tower the targeting system gave no target, and the bot has nowhere to go.
    Engine::Transform* target = finder->Target.Value().Get();
    if (!target) return;
    Engine::Transform& self = bot->GetTransform();
    const Engine::Vec3 botPosition = self.Position();
    const Engine::Vec3 targetPosition = target->Position();
    const Engine::Vec3 destination = DestinationFor(bot->Type == BotUnitType::Fast, botPosition, targetPosition);

    const Engine::Vec3 toTarget = targetPosition - botPosition;
    const Engine::Vec3 flat{toTarget.x, 0, toTarget.z};
    if (flat.Normalized().SqrLength() > 0) self.SetRotation(Engine::Quat::LookRotation(flat));

    SystemsEntityDisposableExtension::AddToEntityDisposable(Engine::Timer(kDepartureDelay).Subscribe([movementHandle, destination] {
        if (CNavMeshMovement* m = movementHandle.Get()) m->SetDestination.Fire(destination);
    }), this, entity);
}

void ESNavMeshMovement::OnSystemUpdate() {
    const AppManagers::MGame* game = _game.Get();
    ForEachMatched<CBot, CFindTarget, CNavMeshMovement>([game](Entity&, CBot& bot, CFindTarget& finder, CNavMeshMovement& movement) {
        Engine::NavAgent* agent = movement.Agent();
        if (!agent) return;
        if (game && !game->RoundIsActive && !agent->IsStopped()) {
            agent->Stop();
            return;
        }
        bot.IsMoving = agent->Velocity().Length() >= kMovingSpeed;
        Engine::Transform* target = finder.Target.Value().Get();
        if (bot.Type == BotUnitType::Fast && target && !agent->IsStopped() && agent->HasDestination() && agent->RemainingDistance() <= 0) {
            // Arrived past the tower: back for another pass rather than waiting there, likely beyond
            // the tower's sight. With nowhere further to go it stops for good.
            movement.SetDestination.Fire(DestinationFor(true, bot.GetTransform().Position(), target->Position()));
            if (agent->RemainingDistance() <= 0) agent->Stop();
        }
        if (finder.TargetIsVisible && !agent->IsStopped()) {
            // Fast bots shoot on the move and drive on past the tower.
            if (bot.Type != BotUnitType::Fast) agent->Stop();
            return;
        }
        if (!target) agent->Stop();
    });
}

}  // namespace Oskerra::Quorrin::Systems
