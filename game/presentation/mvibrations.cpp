/*
 * Plays a vibration kind by looking up its entry in the config and handing it to the haptics
 * service. Initialization binds the stored switch first and the UI click signal second, so a click
 * goes through the same path as a direct PlayVibration. The switch is tested before anything else:
 * while it is off there is no lookup, no error and no log line. Devices with haptics skip the time
 * guard and leave the shared start time alone.
 */
#include "game/presentation/mvibrations.h"

#include "engine/core/main_loop.h"
#include "engine/core/time.h"
#include "engine/haptics/haptics_service.h"
#include "framework/managers/managers.h"
#include "framework/ui/ui_manager.h"
#include "game/config/mdata.h"

namespace Oskerra::Quorrin::AppManagers {

using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(MVibrations, "Oskerra.Quorrin.AppManagers.MVibrations") {
    r.Field("_vibrationsConfig", &MVibrations::_vibrationsConfig).Field("_enableLog", &MVibrations::_enableLog);
}

Engine::Task<> MVibrations::ManagerInitialization() {
    // Ends before anything is subscribed, so nothing here turns VibrationsEnabled on and playing
    // returns before it would read the null config.
    if (!_vibrationsConfig) {
        LogError("VibrationsConfig is not stated");
        LogError("Couldn't initialize due to errors");
        AbortRegistration();
        co_return;
    }
    if (MData* data = co_await Managers::ResolveAsync<MData>())
        data->VibrationEnabled.Subscribe([this](bool enabled) { VibrationsEnabled = enabled; }).AddTo(LifetimeDisposables);

    if (auto* ui = co_await Managers::ResolveAsync<Trevalo::Core::UI::UIManager>())
        ui->UiButtonClicked.Subscribe([this] { PlayVibration(Configs::VibrationsTypes::UIButtonClick); }).AddTo(LifetimeDisposables);
}

void MVibrations::PlayVibration(Configs::VibrationsTypes vibrationType) { PlayVibrationImplementation(vibrationType); }

void MVibrations::PlayVibrationImplementation(Configs::VibrationsTypes vibrationType) {
    if (!VibrationsEnabled.Value()) return;
    const auto& vibrations = _vibrationsConfig->Vibrations;
    const auto it = vibrations.find(vibrationType);
    if (it == vibrations.end()) {
        LogError(Engine::EnumName(vibrationType) + " vibration is missing");
        return;
    }
    const Configs::VibrationParameters& entry = it->second;
    auto& haptics = Engine::Runtime::Current().Service<Engine::HapticsService>();
    if (haptics.SupportsHaptics()) {
        haptics.PlayHaptic(entry.HapticType);
    } else {
        const double now = Engine::Time::GameTime();
        if (entry.UseCustom) {
            haptics.Vibrate(entry.Duration, entry.Strength);
        } else {
            // Default pulses closer together than the guard would merge into one buzz; drop the later.
            if (!(now - _lastVibrationStartTime > kDefaultPulseGuard)) return;
            haptics.Vibrate(10, 10);
        }
        // Custom and default vibrations both set this, but a dropped pulse returned earlier. With
        // default pulses at 0, 0.008 and 0.016 s, the second is dropped and the third plays, since
        // 0.016 > 0.011.
        _lastVibrationStartTime = now;
    }
    if (_enableLog) Log("Played " + Engine::EnumName(vibrationType) + " vibration");
}

}  // namespace Oskerra::Quorrin::AppManagers
