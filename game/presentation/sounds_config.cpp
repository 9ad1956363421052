/*
 * Tells the reflection system the names of the sound and music kinds, of the clip record's fields
 * and of the two maps that join them. The types are described here and registered by
 * RegisterPresentationTypes.
 */
#include "game/presentation/sounds_config.h"

namespace Oskerra::Quorrin::Configs {

ENGINE_ENUM(SoundTypes) {
    // Names are paired with values by hand, so a kind added to the enum needs its own entry here
    // as well.
    Engine::ReflectEnum<SoundTypes>({{"UIButtonClick", SoundTypes::UIButtonClick},
                                     {"PlaceHolder1", SoundTypes::PlaceHolder1},
                                     {"PlaceHolder2", SoundTypes::PlaceHolder2},
                                     {"PlaceHolder3", SoundTypes::PlaceHolder3},
                                     {"RoundWin", SoundTypes::RoundWin},
                                     {"RoundLose", SoundTypes::RoundLose},
                                     {"Shot", SoundTypes::Shot},
                                     {"Hit", SoundTypes::Hit},
                                     {"BotDeath", SoundTypes::BotDeath},
                                     {"TowerDestroyed", SoundTypes::TowerDestroyed}},
                                    "Oskerra.Quorrin.Configs.SoundTypes");
}
ENGINE_ENUM(MusicTypes) {
    Engine::ReflectEnum<MusicTypes>({{"DefaultMusic", MusicTypes::DefaultMusic}},
                                    "Oskerra.Quorrin.Configs.MusicTypes");
}

ENGINE_RECORD(AudioClipParameters, "Oskerra.Quorrin.Configs.AudioClipParameters") {
    r.Field("Clip", &AudioClipParameters::Clip).Field("Volume", &AudioClipParameters::Volume);
}

// Each map is one field: its keys are the enums named above and its values are AudioClipParameters
// records.
ENGINE_REFLECT(SoundsConfig, "Oskerra.Quorrin.Configs.SoundsConfig") {
    r.Field("Music", &SoundsConfig::Music).Field("Sounds", &SoundsConfig::Sounds);
}

}  // namespace Oskerra::Quorrin::Configs
