/*
 * Runs the spawning side of a level's round. A second after the round starts it begins wave 0, and
 * after that each change of the wave controller's current wave begins the next one. Beginning a
 * wave copies its balance row into _currentWaveData, starts one spawn routine per bot kind and
 * books a reward for the wave's end. _lifetimeDisposables holds the subscriptions to the game
 * while the level is enabled; _roundDisposables holds what belongs to the running round, so
 * clearing it cancels the waits and drops the wave subscriptions.
 */
#include "game/gameplay/level_data.h"

#include <fmt/format.h>

#include "engine/async/awaitables.h"
#include "engine/core/errors.h"
#include "engine/core/reflection.h"
#include "framework/managers/managers.h"
#include "game/config/mconfig.h"
#include "game/config/mdata.h"
#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/components/c_bot.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/mworld.h"
#include "game/gameplay/time_controller.h"
#include "game/gameplay/wave_controller.h"

namespace Oskerra::Quorrin::Core {

using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(LevelData, "Oskerra.Quorrin.Core.LevelData") {
    r.Field("PlayerLvlDmg", &LevelData::PlayerLvlDmg)
        .Field("PlayerLvlFireRate", &LevelData::PlayerLvlFireRate)
        .Field("PlayerLvlHp", &LevelData::PlayerLvlHp)
        .Field("PlayerLvlRegenHp", &LevelData::PlayerLvlRegenHp);
}

int LevelData::GemRewardOf(BotUnitType type) {
    switch (type) {
        case BotUnitType::None: return 0;
        case BotUnitType::Regular: return 0;
        case BotUnitType::Fast: return 2;
        case BotUnitType::Big: return 4;
        case BotUnitType::Boss: return 10;
    }
    // The switch has no default, so a compiler can warn about a kind that was added without a
    // reward; only a value outside the enumeration gets here.
    throw Engine::ArgumentOutOfRangeError("type");
}

TimeController* LevelData::TimeController() const { return _timeController.Get(); }
WaveController* LevelData::WaveController() const { return _waveController.Get(); }
BotSpawner* LevelData::BotSpawner() const { return _botSpawner.Get(); }
Components::CPlayer* LevelData::Player() const { return _player.Get(); }

void LevelData::WhenCreated() {
    _timeController = GetComponent<Core::TimeController>();
    _waveController = GetComponent<Core::WaveController>();
    _botSpawner = GetComponent<Core::BotSpawner>();
    _player = GetComponentInChildren<Components::CPlayer>(true);
}

void LevelData::WhenEnabled() { Enable(); }

Engine::Task<> LevelData::Enable() {
    AppManagers::MData* data = co_await Managers::ResolveAsync<AppManagers::MData>();
    AppManagers::MConfig* config = co_await Managers::ResolveAsync<AppManagers::MConfig>();
    AppManagers::MGame* game = co_await Managers::ResolveAsync<AppManagers::MGame>();
    // The level may have been disabled during the awaits. WhenDisabled has then already cleared
    // the bags, and subscribing now would leave a disabled level reacting to rounds.
    if (!IsActiveAndEnabled()) co_return;
    _data = data;
    _config = config;
    _game = game;
    if (!game) co_return;
    // Only the first round start after enabling counts; enabling the level again subscribes anew.
    game->OnRoundStarted.First().Subscribe([this] { OnRoundStarted(); }).AddTo(_lifetimeDisposables);
    // A loss sets the level's time scale to 0 and cancels the spawn routines, but leaves
    // _roundDisposables to the round stop or to disabling.
    game->LoseConditionReached.Subscribe([this] {
        if (auto* time = TimeController()) time->TimeScaleLvl = 0;
        StopSpawnRoutines();
    }).AddTo(_lifetimeDisposables);
    // A won round used to leave its waves spawning behind the round-end window without end.
    game->OnRoundStopped.Subscribe([this] { StopRoundRoutines(); }).AddTo(_lifetimeDisposables);
}

void LevelData::WhenDisabled() {
    _lifetimeDisposables.Clear();
    _roundDisposables.Clear();
    StopSpawnRoutines();
}

void LevelData::StopRoundRoutines() {
    _roundDisposables.Clear();
    StopSpawnRoutines();
}

// Ties a wait to the round: the source is cancelled when _roundDisposables is cleared.
Engine::CancellationToken LevelData::RoundToken() {
    auto source = std::make_shared<Engine::CancellationSource>();
    _roundDisposables.Add(Engine::Disposable::Create([source] { source->Cancel(); }));
    return source->Token();
}

Engine::Task<> LevelData::OnRoundStarted() {
    Engine::CancellationToken token = RoundToken();
    // The wait yields false when it is cancelled, so a round that ends within its first second
    // starts no wave.
    if (!co_await Engine::Delay(1.0f, token).NoThrow()) co_return;
    // Wave 0 is started directly; the filter on positive numbers below keeps the controller's
    // value 0 from starting it a second time.
    StartWaveLogic(0);
    if (auto* waves = WaveController())
        waves->CurrentWave.Where([](const int& wave) { return wave > 0; }).Subscribe([this](int wave) { StartWaveLogic(wave); }).AddTo(_roundDisposables);
}

void LevelData::StartWaveLogic(int index) {
    const auto& rows = _config->EnemyBalance()->Items;
    if (rows.empty()) {
        LogError(fmt::format("The enemy balance table has no rows; wave {} spawns nothing.", index));
        return;
    }
    // Must come before the casts below, which would turn a negative index into a huge one.
    if (index < 0) throw Engine::ArgumentOutOfRangeError("index");
    // The waves never end while the table does: past its end every wave repeats the last row.
    if (static_cast<std::size_t>(index) >= rows.size())
        LogWarning(fmt::format("Wave {} is past the enemy balance table ({} rows); repeating the last row.", index, rows.size()));
    // With 10 rows, wave 12 gives min(12, 9) = 9, the last row. The empty table was ruled out
    // above, so the subtraction cannot wrap.
    const std::size_t row = std::min(static_cast<std::size_t>(index), rows.size() - 1);
    // The spawn routines read this member at every spawn, so a routine still running when the wave
    // changes gives its later bots the new row's values.
    _currentWaveData = rows[row];
    ApplySpawnSettingsByWave(_currentWaveData);
    // Taking only the first end gives one reward for each wave started; a round stopped earlier
    // drops it.
    if (auto* waves = WaveController()) waves->WaveEnd.First().Subscribe([this] { SpawnWaveReward(); }).AddTo(_roundDisposables);
}

void LevelData::ApplySpawnSettingsByWave(const Configs::EnemyBalanceItem& waveData) {
    const float d = _config->Core()->waveDuration;
    // Fast and big bots spread over the first two thirds of a wave (half for a single one); a count
    // of 0 never waits, so its interval does not matter.
    auto fewInterval = [d](int count) { return count == 1 ? d / 2 : d / 3; };
    const int regular = waveData.RegularEnemiesNumber;
    // Each routine spawns first and waits afterwards. In a 30 s wave, 10 regular bots come every 3
    // s, from 0 to 27 s, and 3 fast ones at 0, 10 and 20 s. The check for zero avoids a division
    // by it.
    const float regularInterval = regular > 0 ? d / static_cast<float>(regular) : d;
    _regularSpawnDisposable = SpawnByType(BotUnitType::Regular, regularInterval, regular);
    _fastSpawnDisposable = SpawnByType(BotUnitType::Fast, fewInterval(waveData.FastEnemiesNumber), waveData.FastEnemiesNumber);
    _bigSpawnDisposable = SpawnByType(BotUnitType::Big, fewInterval(waveData.BigEnemiesNumber), waveData.BigEnemiesNumber);
    _bossSpawnDisposable = SpawnByType(BotUnitType::Boss, d, waveData.BossEnemiesNumber);
}

// The same stop is kept in _roundDisposables and in the member for its kind, so either ending the
// round or StopSpawnRoutines cancels the routine.
Engine::Disposable LevelData::SpawnByType(BotUnitType type, float interval, int count) {
    auto source = std::make_shared<Engine::CancellationSource>();
    Engine::Disposable stop = Engine::Disposable::Create([source] { source->Cancel(); });
    _roundDisposables.Add(stop);
    SpawnRoutine(type, interval, count, source->Token());
    return stop;
}

Engine::Task<> LevelData::SpawnRoutine(BotUnitType type, float interval, int count, Engine::CancellationToken token) {
    for (int spawned = 0; spawned < count; ++spawned) {
        if (token.IsCancellationRequested()) co_return;
        Components::CBot* bot = _botSpawner->Spawn(type);
        bot->Init(type, _currentWaveData);
        // Also waits after the last bot, so the routine ends one interval later than its last
        // spawn unless it is cancelled.
        if (!co_await Engine::Delay(interval, token).NoThrow()) co_return;
    }
}

void LevelData::SpawnGemRewardByBotType(BotUnitType type, const Engine::Vec3& position) {
    const int gems = GemRewardOf(type);
    Log(fmt::format("Spawn gems reward by bot type. {}, {}", Engine::EnumName(type), gems));
    // Fetched before the loop, so a missing world manager throws even for a kind that gives no
    // gems.
    AppManagers::MWorld& world = World();
    // Each gem is a pack of its own: a boss drops 10 packs of 1, not one pack of 10.
    for (int i = 0; i < gems; ++i) world.SpawnCurrency(position, 1, CurrencyType::Gems, true);
}

void LevelData::SpawnWaveReward() {
    World().SpawnCurrency(GetTransform().Position(), 1, CurrencyType::Gems, false);
}

AppManagers::MWorld& LevelData::World() {
    auto* world = Managers::Resolve<AppManagers::MWorld>();
    if (!world) throw Engine::NullReferenceError("[LevelData]: MWorld is not registered; rewards cannot be spawned.");
    return *world;
}

// Can run before any wave has started, with the four members still empty. Resetting them also
// releases the cancelled sources.
void LevelData::StopSpawnRoutines() {
    for (Engine::Disposable* d : {&_regularSpawnDisposable, &_fastSpawnDisposable, &_bigSpawnDisposable, &_bossSpawnDisposable}) {
        d->Dispose();
        *d = {};
    }
}

}  // namespace Oskerra::Quorrin::Core
