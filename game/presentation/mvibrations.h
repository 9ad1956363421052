#pragma once
// The vibration manager: plays the configured haptic feedback, as a haptic kind on devices with
// haptics and as a timed vibration on the others, obeying the player's stored vibration switch.
// Every click of a button that a UI entity bound for the UI manager plays UIButtonClick.

#include "engine/async/task.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/reactive/reactive_value.h"
#include "framework/managers/typed_manager.h"
#include "game/presentation/vibrations_config.h"

namespace Oskerra::Quorrin::AppManagers {

class MVibrations : public Trevalo::Core::ManagersCore::Manager<MVibrations> {
    ENGINE_REFLECTED(MVibrations)
public:
    /// Copied from MData.VibrationEnabled once bound; false before (nothing vibrates).
    Engine::ReactiveValue<bool> VibrationsEnabled{false};

    /// Plays the configured feedback of the type (see PlayVibrationImplementation).
    void PlayVibration(Configs::VibrationsTypes vibrationType);

    /// Minimum game time between two default (non-custom) pulses, in seconds.
    static constexpr double kDefaultPulseGuard = 0.011;

protected:
    Engine::Task<> ManagerInitialization() override;

private:
    void PlayVibrationImplementation(Configs::VibrationsTypes vibrationType);

    // editor-set
    Engine::Handle<Configs::VibrationsConfig> _vibrationsConfig;
    /// Log each vibration played.
    bool _enableLog = false;

    // Game time of the last vibration start. Before any, far in the past, so that the first default
    // pulse is never held back by the guard.
    double _lastVibrationStartTime = -1e300;
};

}  // namespace Oskerra::Quorrin::AppManagers
