/*
 * Runs the wave clock as a loop: the round start sets wave 0 and starts a per-frame countdown,
 * whose end fires WaveEnd and schedules a timer that raises the index and starts the next
 * countdown. The countdown is held by its own field and by the lifetime bag, the pause by a
 * separate bag, so a stopped round cancels both while the other subscriptions stay.
 */
#include "game/gameplay/wave_controller.h"

#include <fmt/format.h>

#include "engine/core/time.h"
#include "engine/reactive/streams.h"
#include "framework/managers/managers.h"
#include "game/config/mconfig.h"
#include "game/gameplay/mgame.h"

namespace Oskerra::Quorrin::Core {

using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(WaveController, "Oskerra.Quorrin.Core.WaveController") {}

void WaveController::WhenEnabled() { Enable(); }

Engine::Task<> WaveController::Enable() {
    AppManagers::MConfig* config = co_await Managers::ResolveAsync<AppManagers::MConfig>();
    AppManagers::MGame* game = co_await Managers::ResolveAsync<AppManagers::MGame>();
    // Disabled while waiting: the subscriptions would outlive the bag's last clearing.
    if (!IsActiveAndEnabled()) co_return;
    _config = config;
    _game = game;
    if (!game) co_return;
    game->OnRoundStarted.First().Subscribe([this] {
        CurrentWave = 0;
        StartWave();
    }).AddTo(_lifetimeDisposables);
    game->LoseConditionReached.Subscribe([this] { EndCountdown(); }).AddTo(_lifetimeDisposables);
    // However the round ended, the clock stops: the countdown and the pause before the next wave.
    game->OnRoundStopped.Subscribe([this] {
        EndCountdown();
        _nextWave.Clear();
    }).AddTo(_lifetimeDisposables);
}

void WaveController::WhenDisabled() {
    _lifetimeDisposables.Clear();
    _nextWave.Clear();
    _timerDisposable = {};
}

void WaveController::StartWave() {
    WaveTimer = _config->Core()->waveDuration;
    // A countdown still running must end first, or two would subtract the frame time and the wave
    // would pass at double speed.
    EndCountdown();
    _timerDisposable = Engine::EveryFrame().Subscribe([this] { OnTimerUpdate(); });
    _lifetimeDisposables.Add(_timerDisposable);
    Log(fmt::format("Start wave: {}", CurrentWave.Value()));
}

void WaveController::OnTimerUpdate() {
    // With 0.01 s left and a 0.02 s frame the timer drops to -0.01, and the following frame ends
    // the wave.
    if (WaveTimer.Value() > 0) {
        WaveTimer = WaveTimer.Value() - Engine::Time::DeltaTime();
        return;
    }
    // Ended before WaveEnd fires, since a countdown left running through the pause would end the
    // wave again on every frame.
    EndCountdown();
    WaveEnd.Fire();
    WaveIncrement();
    Log("Timer end");
}

void WaveController::WaveIncrement() {
    Engine::Timer(_config->Core()->timeBetweenWave).Subscribe([this] {
        CurrentWave = CurrentWave.Value() + 1;
        StartWave();
    }).AddTo(_nextWave);
}

void WaveController::EndCountdown() {
    if (!_timerDisposable) return;
    // Removing also disposes, so the bag does not collect ended countdowns.
    if (!_lifetimeDisposables.Remove(_timerDisposable)) _timerDisposable.Dispose();
    _timerDisposable = {};
}

}  // namespace Oskerra::Quorrin::Core
