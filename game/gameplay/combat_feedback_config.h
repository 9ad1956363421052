#pragma once
// How the fight shows itself beyond what the core tuning fixes: the effects of a soldier's death,
// of a bullet striking the tower and of the tower's destruction, the flash of a unit that is hit,
// how long a muzzle flash shows and how tall a damage number stands on screen. Named by MWorld in
// the main scene; without it the views show what the core tuning gives and nothing more.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/render/particle_system.h"

namespace Oskerra::Quorrin::Configs {

class CombatFeedbackConfig : public Engine::Object {
    ENGINE_REFLECTED(CombatFeedbackConfig)
public:
    /// The burst of a regular bot (a soldier) when it dies; vehicles have the core tuning's effect.
    Engine::Handle<Engine::ParticleSystem> soldierDeathFx;
    /// Sparks where a bullet strikes the tower.
    Engine::Handle<Engine::ParticleSystem> towerHitFx;
    /// The tower's explosion, beside the core tuning's vehicle effect.
    Engine::Handle<Engine::ParticleSystem> towerExplosionFx;

    /// A unit that is hit shows its colours this far toward `hitFlashColor` (0..1) for `hitFlashSeconds`.
    Engine::Color hitFlashColor = Engine::Color::White();
    float hitFlashStrength = 0.7f;
    float hitFlashSeconds = 0.08f;
    /// Seconds a muzzle flash stays on after a shot (game time).
    float muzzleFlashSeconds = 0.05f;
    /// Height of a damage number's text on screen, as a share of the screen's shorter side: the same
    /// size to the eye on a phone of any resolution.
    float damageNumberScreenHeight = 0.045f;
    /// The least height of a bot's health bar on screen, the same way; a near camera keeps the bar's
    /// authored size.
    float healthBarScreenHeight = 0.014f;
    /// Seconds the tower's debris flies before it is removed.
    float towerDebrisSeconds = 2.5f;
};

}  // namespace Oskerra::Quorrin::Configs
