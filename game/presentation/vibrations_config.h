#pragma once
// The vibrations configuration: what each kind of haptic feedback plays, as a haptic kind on devices
// with a haptic engine, or as a timed vibration on the others.

#include <map>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/haptics/haptic_kind.h"
#include "game/presentation/vibrations_types.h"

namespace Oskerra::Quorrin::Configs {

struct VibrationParameters {
    ENGINE_REFLECTED_RECORD(VibrationParameters)
    /// Played on devices that support haptics.
    Engine::HapticKind HapticType = Engine::HapticKind::Selection;
    /// Without haptics: true vibrates for Duration at Strength; false gives the default 10 ms pulse.
    bool UseCustom = false;
    /// Milliseconds (0..10000).
    int Duration = 0;
    /// Amplitude 0..255.
    int Strength = 0;
};

using VibrationsDictionary = std::map<VibrationsTypes, VibrationParameters>;

class VibrationsConfig : public Engine::Object {
    ENGINE_REFLECTED(VibrationsConfig)
public:
    VibrationsDictionary Vibrations;
};

}  // namespace Oskerra::Quorrin::Configs
