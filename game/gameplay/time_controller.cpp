/*
 * Turns raise and lower requests into a clamped speed level and mirrors that level into the
 * engine's time scale for as long as the component is enabled.
 */
#include "game/gameplay/time_controller.h"

#include <algorithm>

#include "engine/core/time.h"
#include "game/config/app_consts.h"

namespace Oskerra::Quorrin::Core {

ENGINE_REFLECT(TimeController, "Oskerra.Quorrin.Core.TimeController") { r.Field("TimeScaleLvl", &TimeController::TimeScaleLvl); }

void TimeController::WhenEnabled() {
    // At level 2 another request computes 3 and clamps back to 2; at level 0 a lowering computes
    // -1 and stays 0.
    NextTimeScaleLvl.Subscribe([this] { TimeScaleLvl = std::clamp(TimeScaleLvl.Value() + 1, 0, MaxLvl); }).AddTo(_lifetimeDisposables);
    PrevTimeScaleLvl.Subscribe([this] { TimeScaleLvl = std::clamp(TimeScaleLvl.Value() - 1, 0, MaxLvl); }).AddTo(_lifetimeDisposables);
    TimeScaleLvl.Subscribe([](int level) { Engine::Time::SetTimeScale(1.0f + static_cast<float>(level) * AppCore::AppConsts::TimeScaleStep); })
        .AddTo(_lifetimeDisposables);
}

void TimeController::WhenDisabled() { _lifetimeDisposables.Clear(); }

}  // namespace Oskerra::Quorrin::Core
