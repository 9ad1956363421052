/*
 * Writes the targeting state of bots and tower into their CFindTarget, from which
 * ESNavMeshMovement reads the target and the visibility flag. Registration decides when a finder
 * becomes Initialized; the update then sends it to UpdateBot or UpdateTower. Nothing is updated
 * until MGame and MConfig have resolved and a round is active, and without MWorld there is no
 * level to search. Bots share one BotPass per update, while the tower goes through the level's
 * spawned bots afresh.
 */
#include "game/gameplay/es_find_target.h"

#include "engine/reactive/streams.h"
#include "engine/tween/tweens.h"
#include "framework/ecs/entity.h"
#include "framework/ecs/systems_entity_disposable_extension.h"
#include "framework/managers/managers.h"
#include "game/config/core_config.h"
#include "game/config/mconfig.h"
#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/components/c_bot.h"
#include "game/gameplay/components/c_find_target.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/components/c_player_view.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/mworld.h"
#include "game/gameplay/player_visibility_area.h"

namespace Oskerra::Quorrin::Systems {

using Components::CFindTarget;
using Trevalo::Core::ECS::Entity;
using Trevalo::Core::ECS::SystemsEntityDisposableExtension;
using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(ESFindTarget, "Oskerra.Quorrin.Systems.ESFindTarget") {}

Trevalo::Core::ECS::SystemDeclarations ESFindTarget::Declarations() {
    using namespace Trevalo::Core::ECS;
    return {RegisterAutomatically{}, OnEntitiesWithComponents<CFindTarget>{}};
}

namespace {
// Ignores height: from (0, 5, 0) to (3, 0, 4) the distance is 5.
float HorizontalDistance(const Engine::Vec3& a, const Engine::Vec3& b) { return Engine::Vec2::Distance({a.x, a.z}, {b.x, b.z}); }
}  // namespace

Engine::Task<> ESFindTarget::OnSystemEnable() {
    _config = co_await Managers::ResolveAsync<AppManagers::MConfig>();
    _game = co_await Managers::ResolveAsync<AppManagers::MGame>();
    _world = co_await Managers::ResolveAsync<AppManagers::MWorld>();
}

void ESFindTarget::OnEntityRegistered(Entity* entity) {
    CFindTarget* finder = entity->EComponent<CFindTarget>();
    if (!finder) return;
    if (!finder->IsBot()) {
        Engine::Handle<CFindTarget> handle = finder;
        // Skip(1) drops the first frame tick and First() ends the subscription after the second.
        // The callback holds a handle, not a pointer, because the finder may be gone by then.
        SystemsEntityDisposableExtension::AddToEntityDisposable(Engine::EveryFrame().Skip(1).First().Subscribe([handle] {
            if (CFindTarget* f = handle.Get()) f->Initialized = true;
        }), this, entity);
        return;
    }
    Core::LevelData* level = _world ? _world->CurrentLevel.Value().Get() : nullptr;
    Components::CPlayer* player = level ? level->Player() : nullptr;
    // Without a tower the bot gets neither a target nor Initialized here, and OnSystemUpdate
    // passes over finders that are not initialized.
    if (!player) {
        Log("Can't init bot. Player destroyed or not spawned.");
        return;
    }
    // Set during registration, not on the first update, because ESNavMeshMovement reads Target
    // when it registers the same bot and sends it nowhere if the target is null.
    finder->Target = Engine::Handle<Engine::Transform>(&player->GetTransform());
    finder->Initialized = true;
}

void ESFindTarget::OnSystemUpdate() {
    AppManagers::MGame* game = _game.Get();
    if (!game || !game->RoundIsActive) return;
    const AppManagers::MConfig* config = _config.Get();
    if (!config) return;
    BotPass pass;
    pass.attackDistance = config->Core()->botDistanceForAttack;
    ForEachMatched<CFindTarget>([this, &pass](Entity& entity, CFindTarget& finder) {
        if (!finder.Initialized) return;
        if (finder.IsBot()) UpdateBot(finder, pass);
        else UpdateTower(entity, finder);
    });
}

void ESFindTarget::UpdateBot(CFindTarget& finder, BotPass& pass) const {
    const Engine::Handle<Engine::Transform>& handle = finder.Target.Value();
    // The first bot of the pass fills the cache, and later bots with the same target id reuse its
    // position. A different id, or a target that could not be found, causes a new look-up.
    if (!pass.targetTransform || !(handle.Id() == pass.target)) {
        pass.target = handle.Id();
        pass.targetTransform = handle.Get();
        if (pass.targetTransform) pass.targetPosition = pass.targetTransform->Position();
    }
    if (!pass.targetTransform) {
        finder.TargetIsVisible = finder.LookAtTarget = false;
        return;
    }
    const float d = HorizontalDistance(finder.GetTransform().Position(), pass.targetPosition);
    // For a bot, being in range counts as being aimed, so both flags get the same value; a
    // distance equal to attackDistance is still in range.
    finder.TargetIsVisible = finder.LookAtTarget = d <= pass.attackDistance;
}

void ESFindTarget::UpdateTower(Entity& entity, CFindTarget& finder) const {
    const Configs::CoreConfig& core = *_config->Core();
    Core::LevelData* level = _world ? _world->CurrentLevel.Value().Get() : nullptr;
    Core::BotSpawner* spawner = level ? level->BotSpawner() : nullptr;
    const std::vector<Components::CBot*> bots = spawner ? spawner->SpawnedBots() : std::vector<Components::CBot*>{};

    Engine::Vec3 p = finder.GetTransform().Position();
    // Must run before p.y is set to 0 below, since the choice of bot compares full 3D distances,
    // while the range test that follows is horizontal.
    Engine::Transform* closest = GetClosest(p, bots);
    Engine::Vec3 aim;
    float d = 10;
    if (!closest) {
        // With no bot, the aim point lies 10 units straight ahead and d keeps its matching value
        // of 10.
        aim = p + finder.GetTransform().Forward() * 10.0f;
    } else {
        const Engine::Vec3 c = closest->Position();
        aim = {c.x, 0, c.z};
        // Both points are put at height 0 so that the direction to the bot is level.
        p.y = 0;
        d = HorizontalDistance(p, aim);
    }

    Components::CPlayer* player = entity.EComponent<Components::CPlayer>();
    Core::PlayerVisibilityArea* area = player ? player->VisibilityArea() : nullptr;
    if (!area) {
        ELogError("The tower has no CPlayer with a PlayerVisibilityArea; it sees nothing.", &finder);
        finder.TargetIsVisible = finder.LookAtTarget = false;
        return;
    }
    // The margin widens the visible radius: with a radius of 6 and a margin of 1, a bot at exactly
    // 7 is still seen.
    finder.TargetIsVisible = d <= area->CurrentValue() + core.playerDetectAdditionalDist;
    if (!finder.TargetIsVisible) {
        // Dropping the target makes the test below treat the next visible bot as new, even if it
        // is the same one coming back, so the tower has to aim again.
        finder.Target = Engine::Handle<Engine::Transform>();
        finder.LookAtTarget = false;
        return;
    }
    const Engine::Handle<Engine::Transform> closestHandle(closest);
    if (!finder.Target.Value().Get() || !(finder.Target.Value() == closestHandle)) {
        finder.Target = closestHandle;
        finder.LookAtTarget = false;
    }

    Components::CPlayerView* view = entity.EComponent<Components::CPlayerView>();
    if (!view) return;  // nothing turns: the tower never counts as aimed
    Engine::Transform& body = view->GetTransform();
    const Engine::Vec3 direction = (aim - p).Normalized();
    Engine::Quat wanted = body.Rotation();
    // A bot right on top of the tower gives no usable direction; wanted then stays at the current
    // rotation.
    if (direction.SqrLength() >= 1e-10f) {
        const float yaw = Engine::Quat::LookRotation(direction).EulerAngles().y;
        // Keeping the yaw alone leaves the body upright even when the direction has a vertical
        // part.
        wanted = Engine::Quat::Euler(0, yaw, 0);
        if (Engine::Animator* model = view->Animator()) model->GetTransform().SetLocalRotation(Engine::Quat::Euler(0, core.playerRotEulerYOffset, 0));
    }
    // Once aimed, the tower does not follow its target's movement; LookAtTarget has to be cleared
    // above before another turn can start.
    if (finder.LookAtTarget) return;
    // A running turn is left to finish; starting a new one every frame would keep replacing the
    // tween before it could complete.
    if (view->RotateTween.IsPlaying()) return;
    Engine::Handle<CFindTarget> handle = &finder;
    view->RotateTween = Engine::Tweens::RotateAtSpeed(&body, wanted, core.playerRotSpeed).OnComplete([handle] {
        if (CFindTarget* f = handle.Get()) f->LookAtTarget = true;
    });
}

Engine::Transform* ESFindTarget::GetClosest(const Engine::Vec3& startPosition, const std::vector<Components::CBot*>& bots) {
    Engine::Transform* best = nullptr;
    float bestDistance = 0;
    for (Components::CBot* bot : bots) {
        if (!bot) continue;
        Engine::Transform& t = bot->GetTransform();
        const float distance = (t.Position() - startPosition).SqrLength();
        // Testing best for null lets the first bot win without an invented starting distance.
        // Squared lengths keep the same order as real ones, so no root is needed: offsets of
        // lengths 3 and 5 compare as 9 and 25.
        if (!best || distance < bestDistance) {
            best = &t;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace Oskerra::Quorrin::Systems
