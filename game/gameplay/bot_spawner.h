#pragma once
// Creates the bots of a level on a ring around its spawn point and keeps the live ones, in spawn
// order, until each dies.

#include <vector>

#include "engine/core/transform.h"
#include "engine/reactive/signal.h"
#include "engine/reactive/subscription_bag.h"
#include "framework/managers/mb_with_log.h"
#include "game/config/bot_unit_type.h"
#include "game/config/fwd.h"
#include "game/gameplay/fwd.h"

namespace Oskerra::Quorrin::Core {

class BotSpawner : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(BotSpawner)
public:
    /// Instantiates the kind's template under the spawner, places it on the spawn ring and names it
    /// "<template name> <count>". A kind outside the enumeration throws
    /// ArgumentOutOfRangeError("type"); None (no template) and an unset template throw
    /// ArgumentNullError; a template without a CBot throws NullReferenceError.
    Components::CBot* Spawn(BotUnitType type);

    /// Live bots in spawn order; a bot leaves the moment its Die fires. Destroyed bots read as null.
    std::vector<Components::CBot*> SpawnedBots() const;
    /// Fired after a bot joined SpawnedBots, and after one left it.
    Engine::Signal<Components::CBot*> BotAdded;
    Engine::Signal<Components::CBot*> BotRemoved;

    /// Bots spawned so far by this spawner.
    int SpawnedCount() const { return _spawnedCount; }
    /// Centre of the spawn ring (set on the level template).
    Engine::Transform* SpawnPoint() const { return _spawnPoint.Get(); }
    void SetSpawnPoint(Engine::Transform* point) { _spawnPoint = point; }

protected:
    void WhenCreated() override;
    void WhenDisabled() override;

private:
    static Engine::Vec3 RingPoint(const Engine::Vec3& centre, float radiusMin, float radiusMax);
    AppManagers::MConfig* Config();

    Engine::Handle<Engine::Transform> _spawnPoint;
    Engine::Handle<AppManagers::MConfig> _config;
    int _spawnedCount = 0;
    std::vector<Engine::Handle<Components::CBot>> _spawnedBots;
    Engine::SubscriptionBag _lifetimeDisposables;
};

}  // namespace Oskerra::Quorrin::Core
