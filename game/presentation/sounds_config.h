#pragma once
// The sounds configuration: which clip, at which volume, plays for each kind of sound and music.
// A kind may be missing from its map; playing it then logs an error and plays nothing.

#include <map>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "game/presentation/sound_types.h"

namespace Oskerra::Quorrin::Configs {

/// One clip and the volume it plays at.
struct AudioClipParameters {
    ENGINE_REFLECTED_RECORD(AudioClipParameters)
    /// The clip (a shared asset); may be unset, which playing reports as a missing clip.
    Engine::Handle<Engine::AudioClip> Clip;
    /// 0..1: the one-shot's volume scale, or the music source's volume.
    float Volume = 1;
};

using MusicDictionary = std::map<MusicTypes, AudioClipParameters>;
using SoundsDictionary = std::map<SoundTypes, AudioClipParameters>;

class SoundsConfig : public Engine::Object {
    ENGINE_REFLECTED(SoundsConfig)
public:
    MusicDictionary Music;
    SoundsDictionary Sounds;
};

}  // namespace Oskerra::Quorrin::Configs
