#include "game/gameplay/round_summary.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>

#include "engine/core/time.h"
#include "engine/reactive/streams.h"
#include "game/config/app_consts.h"
#include "game/config/mdata.h"
#include "game/config/run_history.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/mworld.h"
#include "game/gameplay/time_controller.h"
#include "game/gameplay/wave_controller.h"

namespace Oskerra::Quorrin::AppManagers {

void RoundSummaryRecorder::Attach(MGame& game, MWorld& world, MData& data, Engine::SubscriptionBag& bag) {
    _game = &game;
    _world = &world;
    _data = &data;
    game.OnRoundStarted.Subscribe([this] { Begin(); }).AddTo(bag);
    game.OnRoundFinished.Subscribe([this](bool victory) { Complete(victory); }).AddTo(bag);
}

void RoundSummaryRecorder::Begin() {
    _round.Clear();
    _current = RoundSummary{};
    _startTime = Engine::Time::GameTime();
    for (double& s : _secondsAtSpeed) s = 0;
    _recording = true;
    // The round is over on the first frame RoundIsActive is false again (the conditions themselves
    // are the round's to arm and disarm).
    Engine::EveryFrame().Subscribe([this, wasActive = false]() mutable {
        const bool active = _game && _game->RoundIsActive;
        if (active) {
            wasActive = true;
            CountSpeed();
        } else if (wasActive) {
            Stop();
        }
    }).AddTo(_round);
    MData* data = _data.Get();
    if (!data) return;
    _current.level = data->Level.Value();
    // Credits count while the round runs; the launch itself may still set the starting money.
    auto credits = [this](int& total) {
        return [this, &total, last = std::optional<int>()](int value) mutable {
            if (last && value > *last && _recording && _game && _game->RoundIsActive) total += value - *last;
            last = value;
        };
    };
    data->Money.Subscribe(credits(_current.moneyEarned)).AddTo(_round);
    data->Gems.Subscribe(credits(_current.gemsEarned)).AddTo(_round);
    Core::LevelData* level = _world ? _world->CurrentLevel.Value().Get() : nullptr;
    _current.arena = _world ? _world->CurrentLevelEntry() : -1;
    if (!level) return;
    level->KillCounter.Subscribe([this](int kills) { if (_recording) _current.kills = kills; }).AddTo(_round);
    if (Core::WaveController* waves = level->WaveController()) {
        waves->WaveEnd.Subscribe([this] { if (_recording) ++_current.wavesSurvived; }).AddTo(_round);
        // The round starts on the level's first wave; later waves count while it runs, so a cleared
        // arena, which ends the round as the next wave begins, does not count that wave.
        _current.waveReached = waves->CurrentWave.Value() + 1;
        waves->CurrentWave.Subscribe([this](int wave) {
            if (_recording && _game && _game->RoundIsActive) _current.waveReached = wave + 1;
        }).AddTo(_round);
    }
}

void RoundSummaryRecorder::CountSpeed() {
    Core::LevelData* level = _world ? _world->CurrentLevel.Value().Get() : nullptr;
    Core::TimeController* time = level ? level->TimeController() : nullptr;
    const int speed = time ? std::clamp(time->TimeScaleLvl.Value(), 0, Core::TimeController::MaxLvl) : 0;
    _secondsAtSpeed[speed] += Engine::Time::UnscaledDeltaTime();
}

void RoundSummaryRecorder::Stop() {
    if (!_recording) return;
    _recording = false;
    _current.timeSurvived = static_cast<float>(Engine::Time::GameTime() - _startTime);
    _round.Clear();
}

void RoundSummaryRecorder::Complete(bool victory) {
    Stop();
    _current.victory = victory;
    const auto most = std::max_element(std::begin(_secondsAtSpeed), std::end(_secondsAtSpeed));
    _current.gameSpeed = 1.0f + static_cast<float>(most - std::begin(_secondsAtSpeed)) * AppCore::AppConsts::TimeScaleStep;
    if (MData* data = _data.Get()) {
        RunRecord record;
        record.Date = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        record.Level = _current.level;
        record.Arena = _current.arena;
        record.Won = victory;
        record.Waves = _current.wavesSurvived;
        record.WaveReached = _current.waveReached;
        record.Kills = _current.kills;
        record.Money = _current.moneyEarned;
        record.Gems = _current.gemsEarned;
        record.Seconds = _current.timeSurvived;
        record.Speed = _current.gameSpeed;
        const RecordedRound recorded = RunHistory::Record(record);
        _current.newBest = recorded.newBestOnLevel;
        _current.bestWave = recorded.bestWaveOnLevel;
        // A finished round is worth a save of its own: the history must outlive a crash after it.
        data->SaveData();
    }
    _last = _current;
}

}  // namespace Oskerra::Quorrin::AppManagers
