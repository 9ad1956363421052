#pragma once
// Targeting. Every frame of an active round it keeps each target finder's target, whether the target
// is in range and whether the unit is aimed at it. A bot always targets the tower and sees it within
// the attack distance (seeing is aiming). The tower targets the closest live bot within its
// visibility radius and is aimed only once a speed-based turn toward it has finished; it re-aims only
// when its target changes or leaves the radius.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "framework/ecs/system_class.h"
#include "game/config/fwd.h"
#include "game/gameplay/fwd.h"

namespace Oskerra::Quorrin::Systems {

class ESFindTarget : public Trevalo::Core::ECS::SystemClass<ESFindTarget> {
    ENGINE_REFLECTED(ESFindTarget)
public:
    static Trevalo::Core::ECS::SystemDeclarations Declarations();

    /// The transform of the bot closest (squared 3D distance) to `startPosition`; on a tie the earlier
    /// one in `bots`. Null when there is none (null entries are skipped).
    static Engine::Transform* GetClosest(const Engine::Vec3& startPosition, const std::vector<Components::CBot*>& bots);

protected:
    /// Awaits MConfig, then MGame, then MWorld.
    Engine::Task<> OnSystemEnable() override;
    /// The tower is initialised two frames later; a bot at once, aimed at the level's tower.
    void OnEntityRegistered(Trevalo::Core::ECS::Entity* entity) override;
    void OnSystemUpdate() override;

private:
    // What every bot of one update compares against, looked up once: the attack distance, and the
    // target they share (the tower) with its position.
    struct BotPass {
        float attackDistance = 0;
        Engine::ObjectId target;
        Engine::Transform* targetTransform = nullptr;
        Engine::Vec3 targetPosition;
    };
    void UpdateBot(Components::CFindTarget& finder, BotPass& pass) const;
    void UpdateTower(Trevalo::Core::ECS::Entity& entity, Components::CFindTarget& finder) const;

    Engine::Handle<AppManagers::MConfig> _config;
    Engine::Handle<AppManagers::MGame> _game;
    Engine::Handle<AppManagers::MWorld> _world;
};

}  // namespace Oskerra::Quorrin::Systems
