#pragma once
// The root behaviour of a level instance. It starts each wave's spawning from the wave's balance row,
// pays the wave and kill rewards, keeps the round's kill counter and the tower's in-round stat levels,
// and stops its spawning when the round stops, however it ended. Its siblings are the level's WaveController,
// TimeController and BotSpawner; the tower is one of its children.

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/core/disposable.h"
#include "engine/core/math.h"
#include "engine/reactive/reactive_value.h"
#include "engine/reactive/subscription_bag.h"
#include "framework/managers/mb_with_log.h"
#include "game/config/bot_unit_type.h"
#include "game/config/enemy_balance_config.h"
#include "game/config/fwd.h"
#include "game/gameplay/fwd.h"

namespace Oskerra::Quorrin::Core {

class BotSpawner;
class TimeController;
class WaveController;

class LevelData : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(LevelData)
public:
    /// Gems paid for a killed bot of a kind: None 0, Regular 0, Fast 2, Big 4, Boss 10. A kind outside
    /// the enumeration throws ArgumentOutOfRangeError("type").
    static int GemRewardOf(BotUnitType type);

    /// Siblings on the level's own object, found when the level is created (null when absent).
    Core::TimeController* TimeController() const;
    Core::WaveController* WaveController() const;
    Core::BotSpawner* BotSpawner() const;
    /// The first tower among the level's children, found when the level is created; may be null.
    Components::CPlayer* Player() const;

    /// Bots killed in this level instance.
    Engine::ReactiveValue<int> KillCounter{0};
    /// The tower's in-round stat levels (0 for each new level instance).
    Engine::ReactiveValue<int> PlayerLvlDmg{0};
    Engine::ReactiveValue<int> PlayerLvlFireRate{0};
    Engine::ReactiveValue<int> PlayerLvlHp{0};
    Engine::ReactiveValue<int> PlayerLvlRegenHp{0};

    /// The row of the wave that started last (all zero before the first wave).
    const Configs::EnemyBalanceItem& CurrentWaveData() const { return _currentWaveData; }

    /// One second of game time after the round starts: wave 0's spawning, then each later wave's.
    Engine::Task<> OnRoundStarted();
    /// Starts the spawning of wave `index` with its row; an index past the end of the table uses the
    /// last row (logged as a warning); an empty table logs an error and spawns nothing.
    void StartWaveLogic(int index);
    /// Starts the four spawn routines of a row (intervals from waveDuration, see the .cpp).
    void ApplySpawnSettingsByWave(const Configs::EnemyBalanceItem& waveData);
    /// A routine that spawns `count` bots of one kind, the first at once, then one every `interval`
    /// seconds of game time. Disposing the result ends it.
    Engine::Disposable SpawnByType(BotUnitType type, float interval, int count);
    /// The gems for a killed bot: GemRewardOf(type) one-gem packs, each 1 to 3 units from `position`.
    void SpawnGemRewardByBotType(BotUnitType type, const Engine::Vec3& position);
    /// The gem for a finished wave, on the ring around the level's origin.
    void SpawnWaveReward();
    /// Ends the latest spawn routine of each kind (earlier ones still running keep going).
    void StopSpawnRoutines();
    /// Ends everything the round set going: the wait for the first wave, every spawn routine (also
    /// those spilling over from earlier waves) and the following of later waves. Called when the
    /// round stops; the level then stands still until it is cleared.
    void StopRoundRoutines();

protected:
    void WhenCreated() override;
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    Engine::Task<> Enable();
    Engine::Task<> SpawnRoutine(BotUnitType type, float interval, int count, Engine::CancellationToken token);
    /// The registered world manager; throws NullReferenceError without one.
    static AppManagers::MWorld& World();
    /// A token cancelled when the round's bag is cleared.
    Engine::CancellationToken RoundToken();

    Engine::Handle<AppManagers::MData> _data;
    Engine::Handle<AppManagers::MConfig> _config;
    Engine::Handle<AppManagers::MGame> _game;
    Configs::EnemyBalanceItem _currentWaveData;
    Engine::Disposable _regularSpawnDisposable;
    Engine::Disposable _fastSpawnDisposable;
    Engine::Disposable _bigSpawnDisposable;
    Engine::Disposable _bossSpawnDisposable;
    Engine::SubscriptionBag _lifetimeDisposables;
    /// What the round set going (see StopRoundRoutines); cleared when it stops and with the lifetime.
    Engine::SubscriptionBag _roundDisposables;
    Engine::Handle<Core::TimeController> _timeController;
    Engine::Handle<Core::WaveController> _waveController;
    Engine::Handle<Core::BotSpawner> _botSpawner;
    Engine::Handle<Components::CPlayer> _player;
};

}  // namespace Oskerra::Quorrin::Core
