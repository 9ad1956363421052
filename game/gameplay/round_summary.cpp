#include "game/gameplay/round_summary.h"

#include <algorithm>
#include <optional>

#include "engine/core/time.h"
#include "engine/reactive/streams.h"
#include "game/config/mdata.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/mworld.h"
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
    _recording = true;
    // The round is over on the first frame RoundIsActive is false again (the conditions themselves
    // are the round's to arm and disarm).
    Engine::EveryFrame().Subscribe([this, wasActive = false]() mutable {
        const bool active = _game && _game->RoundIsActive;
        if (active) wasActive = true;
        else if (wasActive) Stop();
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
    if (!level) return;
    level->KillCounter.Subscribe([this](int kills) { if (_recording) _current.kills = kills; }).AddTo(_round);
    if (Core::WaveController* waves = level->WaveController()) {
        waves->WaveEnd.Subscribe([this] { if (_recording) ++_current.wavesSurvived; }).AddTo(_round);
        waves->CurrentWave.Subscribe([this](int wave) { if (_recording) _current.waveReached = wave + 1; }).AddTo(_round);
    }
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
    if (MData* data = _data.Get()) {
        const int before = data->BestWave(_current.level);
        _current.newBest = _current.waveReached > before;
        _current.bestWave = std::max(before, _current.waveReached);
        data->SetBestWave(_current.level, _current.bestWave);
    }
    _last = _current;
}

}  // namespace Oskerra::Quorrin::AppManagers
