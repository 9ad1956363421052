#pragma once
// What the fight announces for its presentation above gameplay (sound, the camera's shake): the
// views fire these while they show a shot, a hit or a death. Each fires synchronously, after the
// view has shown it; positions are world points. Held by MWorld (`MWorld::Combat()`).

#include "engine/core/math.h"
#include "engine/reactive/signal.h"
#include "game/config/bot_unit_type.h"

namespace Oskerra::Quorrin::Core {

struct ShotEvent {
    Engine::Vec3 position;  ///< the muzzle
    bool byTower = false;
};

struct HitEvent {
    Engine::Vec3 position;  ///< where the hit shows
    bool onTower = false;
};

struct BotDeathEvent {
    Engine::Vec3 position;
    BotUnitType type = BotUnitType::None;
};

class CombatEvents {
public:
    /// A weapon fired (the tower's or a bot's).
    Engine::Signal<ShotEvent> Shot;
    /// A bullet hit a bot or the tower.
    Engine::Signal<HitEvent> Hit;
    /// A bot's death began (its effect is playing).
    Engine::Signal<BotDeathEvent> BotDied;
    /// The tower was destroyed (its explosion is playing), at the tower's position.
    Engine::Signal<Engine::Vec3> TowerDestroyed;
};

}  // namespace Oskerra::Quorrin::Core
