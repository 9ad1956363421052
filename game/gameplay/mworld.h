#pragma once
// The world manager: chooses the level template for the player's level index (and what to play once
// every authored level has been passed), creates and clears the level instance, switches between the
// menu's idle view of the tower and the gameplay view, and spawns currency packs and one-shot effects.

#include "engine/async/task.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/reactive/reactive_value.h"
#include "engine/reactive/signal.h"
#include "engine/render/particle_system.h"
#include "framework/managers/typed_manager.h"
#include "game/config/currency_type.h"
#include "game/config/fwd.h"
#include "game/gameplay/fwd.h"

namespace Oskerra::Quorrin::AppManagers {

class MConfig;
class MData;

class MWorld : public Trevalo::Core::ManagersCore::Manager<MWorld> {
    ENGINE_REFLECTED(MWorld)
public:
    /// The live level instance once loaded; null until the first load. Not reset by a clear, so
    /// between a clear and the next load it reads as null through the destroyed handle.
    Engine::ReactiveValue<Engine::Handle<Core::LevelData>> CurrentLevel;
    /// True from the end of a load until the next clear; the round start also sets it false.
    Engine::ReactiveValue<bool> LevelLoaded{false};
    /// Fired during each load, after the old level is cleared and before the new one is created.
    Engine::Signal<> LevelReloading;

    /// The menu's display of the tower; null when the scene sets none.
    Engine::Transform* PlayerIdleViewT() const;

    /// Replaces the current level with the level for MData.Level, at LevelSpawnPosition.
    Engine::Task<> LoadLevel();
    /// The template for a level index (see ChooseLevelIndex). A negative index logs "level index is
    /// less than 0!" and throws IndexOutOfRangeError, as does a chosen index outside the list.
    Core::LevelData* GetLevel(int levelIndex);
    /// Marks no level loaded and destroys the current instance with everything under it.
    Engine::Task<> ClearLevel();
    /// Builds the navigation mesh of the new level from its NavMeshSources (levels without any are
    /// left without a mesh).
    Engine::Task<> FillLevel();
    /// Starts clearing the level, then the idle view (not awaited).
    void OnMainMenu();
    /// Starts the switch to the idle view (true) or the gameplay view (false) (not awaited).
    void PlayerIdleView(bool state);
    /// One currency pack from the pool under the current level at (x, 0.5, z) of `spawnPos`; gems are
    /// scattered 1..3 units away (`lowRadius`) or on the spawn ring minus 4. Null without a pool.
    Engine::SceneObject* SpawnCurrency(const Engine::Vec3& spawnPos, int count, CurrencyType type, bool lowRadius);
    /// A playing instance of a particle effect under the world manager (destroyed after its duration
    /// + 1 s when `autoDespawn`). A null template throws ArgumentNullError("original").
    Engine::ParticleSystem* SpawnFx(const Engine::ParticleSystem* fxTemplate, const Engine::Vec3& pos, bool autoDespawn);

protected:
    Engine::Task<> ManagerInitialization() override;

private:
    Engine::Task<> SwitchView(bool state);
    Engine::Task<> ClearThenIdle();

    Engine::Handle<Engine::SceneObject> _worldLightGo;
    Engine::Handle<Engine::SceneObject> _playerIdleViewGo;
    Engine::Handle<MData> _data;
    Engine::Handle<MConfig> _config;
    Engine::Handle<Configs::LevelsConfig> _levelsConfig;
    Engine::Handle<Core::LevelData> _currentLevelObject;
};

}  // namespace Oskerra::Quorrin::AppManagers
