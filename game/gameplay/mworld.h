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
#include "engine/ui/fwd.h"
#include "framework/managers/typed_manager.h"
#include "game/config/currency_type.h"
#include "game/config/fwd.h"
#include "game/gameplay/combat_events.h"
#include "game/gameplay/fwd.h"

#include <map>
#include <vector>

namespace Oskerra::Quorrin::AppManagers {

class MConfig;
class MData;
}  // namespace Oskerra::Quorrin::AppManagers

namespace Oskerra::Quorrin::Configs { class CombatFeedbackConfig; }

namespace Oskerra::Quorrin::AppManagers {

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
    /// The position in LevelsConfig.Levels of the level last loaded (its arena); -1 before the first load.
    int CurrentLevelEntry() const { return _currentEntry; }
    /// LevelsConfig.WavesToClear of the level last loaded: the waves that win a round on it (0: never).
    int WavesToClear() const;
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
    /// A playing instance of a particle effect under the world manager. With `autoDespawn` it is
    /// taken from (and after its duration + 1 s put back among) instances of the same template parked
    /// inactive here, so effects that come by the hundred are not built each time; without it the
    /// caller owns a fresh instance. A null template throws ArgumentNullError("original").
    Engine::ParticleSystem* SpawnFx(const Engine::ParticleSystem* fxTemplate, const Engine::Vec3& pos, bool autoDespawn);

    /// The fight's announcements to the presentation (sound, the camera's shake).
    Core::CombatEvents& Combat() { return _combat; }
    /// The fight's extra effects and tuning; null when the scene names none.
    const Configs::CombatFeedbackConfig* CombatFeedback() const;
    /// Where a balance shows on screen, set by the heads-up display while it is shown: packs of that
    /// currency fly to the world point under it. Null when nothing shows it.
    Engine::RectTransform* CurrencyTarget(CurrencyType type) const;
    void SetCurrencyTarget(CurrencyType type, Engine::RectTransform* target);

protected:
    Engine::Task<> ManagerInitialization() override;

private:
    int ChooseEntry(int levelIndex);
    Core::LevelData* TemplateAt(int entry) const;
    Engine::Task<> SwitchView(bool state);
    Engine::Task<> ClearThenIdle();

    Engine::Task<> ParkAfter(Engine::Handle<Engine::ParticleSystem> fx, const Engine::ParticleSystem* fxTemplate, float seconds);
    void Park(Engine::Handle<Engine::ParticleSystem> fx, const Engine::ParticleSystem* fxTemplate);

    Engine::Handle<Engine::SceneObject> _worldLightGo;
    Engine::Handle<Configs::CombatFeedbackConfig> _combatFeedback;
    Core::CombatEvents _combat;
    Engine::Handle<Engine::RectTransform> _currencyTargets[2];
    std::map<const Engine::ParticleSystem*, std::vector<Engine::Handle<Engine::ParticleSystem>>> _parkedFx;
    Engine::Handle<Engine::SceneObject> _playerIdleViewGo;
    Engine::Handle<MData> _data;
    Engine::Handle<MConfig> _config;
    Engine::Handle<Configs::LevelsConfig> _levelsConfig;
    Engine::Handle<Core::LevelData> _currentLevelObject;
    int _currentEntry = -1;
};

}  // namespace Oskerra::Quorrin::AppManagers
