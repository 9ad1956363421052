/*
 * Describes the vibration configuration to the reflection system: the feedback kinds, the
 * parameters of one kind, and the map that joins them.
 */
#include "game/presentation/vibrations_config.h"

namespace Oskerra::Quorrin::Configs {

ENGINE_ENUM(VibrationsTypes) {
    // Each name is paired with its enumerator by hand, so a kind added to the enum has no
    // reflected name until it gets an entry here.
    Engine::ReflectEnum<VibrationsTypes>({{"UIButtonClick", VibrationsTypes::UIButtonClick},
                                          {"RoundWin", VibrationsTypes::RoundWin},
                                          {"RoundLose", VibrationsTypes::RoundLose}},
                                         "Oskerra.Quorrin.Configs.VibrationsTypes");
}

ENGINE_RECORD(VibrationParameters, "Oskerra.Quorrin.Configs.VibrationParameters") {
    r.Field("HapticType", &VibrationParameters::HapticType)
        .Field("UseCustom", &VibrationParameters::UseCustom)
        .Field("Duration", &VibrationParameters::Duration)
        .Field("Strength", &VibrationParameters::Strength);
}

ENGINE_REFLECT(VibrationsConfig, "Oskerra.Quorrin.Configs.VibrationsConfig") {
    r.Field("Vibrations", &VibrationsConfig::Vibrations);
}

}  // namespace Oskerra::Quorrin::Configs
