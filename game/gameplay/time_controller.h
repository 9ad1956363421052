#pragma once
// The game-speed control of a level: three speed levels, 1x, 1.5x and 2x, raised and lowered on
// request. The engine's time scale follows the level at once and on every change.

#include "engine/reactive/reactive_value.h"
#include "engine/reactive/signal.h"
#include "engine/reactive/subscription_bag.h"
#include "framework/managers/mb_with_log.h"

namespace Oskerra::Quorrin::Core {

class TimeController : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(TimeController)
public:
    /// Highest speed level.
    static constexpr int MaxLvl = 2;
    /// Speed level, 0 to MaxLvl; the time scale is 1 + level x AppConsts::TimeScaleStep while enabled.
    Engine::ReactiveValue<int> TimeScaleLvl{0};
    /// Requests to raise or lower the speed level by one (clamped to 0..MaxLvl).
    Engine::Signal<> NextTimeScaleLvl;
    Engine::Signal<> PrevTimeScaleLvl;

protected:
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    Engine::SubscriptionBag _lifetimeDisposables;
};

}  // namespace Oskerra::Quorrin::Core
