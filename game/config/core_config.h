#pragma once
// The core tuning of a round: attack and detection distances, the tower's turn, wave timing, the
// spawn ring, the explosion of destroyed vehicles, the templates the round spawns and the floating
// damage-number tweens. Defaults are those of a new asset; content sets the rest.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"

namespace Oskerra::Quorrin::Configs {

class CoreConfig : public Engine::Object {
    ENGINE_REFLECTED(CoreConfig)
public:
    /// Horizontal (XZ) distance at which a bot sees and attacks its target, world units.
    float botDistanceForAttack = 1;

    /// Angular speed of the tower's turn toward a target, degrees per second.
    float playerRotSpeed = 5;
    /// Yaw of the tower's animated model relative to its turning body while aiming, degrees.
    float playerRotEulerYOffset = 45;
    /// Added to the tower's visibility radius when testing the closest bot, world units.
    float playerDetectAdditionalDist = 0.25f;

    /// Length of one wave, seconds of game time (also the base of the spawn intervals).
    float waveDuration = 30;
    /// Pause between the end of a wave and the start of the next, seconds of game time.
    float timeBetweenWave = 3;

    /// Inner and outer radius of the ring bots appear on around the spawn point, world units.
    float spawnBotRadiusMin = 6;
    float spawnBotRadiusMax = 8;

    /// Impulse, radius and upward modifier of the explosion of a destroyed bot's loose parts.
    float explosionForce = 10;
    float explosionRadius = 10;
    float explosionUpwards = 2;

    /// Templates (roots or components of template roots); null until content assigns them.
    Engine::Handle<Engine::Transform> takenDmgTxtPrefab;
    Engine::Handle<Engine::ParticleSystem> upgradedFxPrefab;
    Engine::Handle<Engine::ParticleSystem> upgradedFxMenuPrefab;
    /// Currency pack templates: their root carries the gameplay's CurrencyPack, which the gameplay
    /// folder's content check requires (configuration sits below gameplay and cannot name it).
    Engine::Handle<Engine::SceneObject> moneyPackPrefab;
    Engine::Handle<Engine::SceneObject> gemsPackPrefab;
    Engine::Handle<Engine::SceneObject> regularBotPrefab;
    Engine::Handle<Engine::SceneObject> fastBotPrefab;
    Engine::Handle<Engine::SceneObject> bigBotPrefab;
    Engine::Handle<Engine::SceneObject> bossBotPrefab;
    Engine::Handle<Engine::ParticleSystem> vehicleDieFxPrefab;
    Engine::Handle<Engine::ParticleSystem> bulletHitFxPrefab;

    /// Duration of the floating health bar's drain, seconds.
    float takenDmgHpBarDuration = 0.5f;
    /// Duration of the floating damage number, seconds.
    float takenDmgHpTxtDuration = 0.5f;
    /// Offset of the floating damage number (screen-plane units of its canvas).
    Engine::Vec2 takenDmgHpTxtOffset{0, 0};
};

}  // namespace Oskerra::Quorrin::Configs
