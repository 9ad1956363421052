#pragma once
// The wave clock of a level: from the round start, waves of waveDuration seconds follow each other
// with timeBetweenWave seconds between them, for as long as the round lasts: the clock stops when the
// round stops, however it ended. All times are game time.

#include "engine/async/task.h"
#include "engine/core/disposable.h"
#include "engine/reactive/reactive_value.h"
#include "engine/reactive/signal.h"
#include "engine/reactive/subscription_bag.h"
#include "framework/managers/mb_with_log.h"
#include "game/config/fwd.h"
#include "game/gameplay/fwd.h"

namespace Oskerra::Quorrin::Core {

class WaveController : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(WaveController)
public:
    /// Zero-based index of the current wave; also the row index into the enemy balance table.
    Engine::ReactiveValue<int> CurrentWave{0};
    /// Seconds of game time left in the current wave.
    Engine::ReactiveValue<float> WaveTimer{0.0f};
    /// Fired on the frame after a wave's timer ran out.
    Engine::Signal<> WaveEnd;

    /// Sets the timer to waveDuration and (re)starts the per-frame countdown.
    void StartWave();
    /// One countdown step: subtracts the frame's scaled time, or ends the wave once it is used up.
    void OnTimerUpdate();
    /// After timeBetweenWave seconds, raises CurrentWave and starts the next wave.
    void WaveIncrement();

protected:
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    Engine::Task<> Enable();
    void EndCountdown();

    Engine::Handle<AppManagers::MConfig> _config;
    Engine::Handle<AppManagers::MGame> _game;
    Engine::Disposable _timerDisposable;
    Engine::SubscriptionBag _lifetimeDisposables;
    /// The pauses before the next wave (WaveIncrement's timers); cleared when the round stops.
    Engine::SubscriptionBag _nextWave;
};

}  // namespace Oskerra::Quorrin::Core
