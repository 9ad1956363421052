#pragma once
// The device side of audio: the service decides what plays and for how long; a backend only mirrors
// voice starts, stops and changes onto a device (SDL2_mixer) or into a record (headless tests).

#include <cstdint>
#include <string_view>

#include "engine/core/object.h"

namespace Engine {

class AudioClip;

/// One sound playing (or paused) on behalf of a source.
using VoiceId = std::uint64_t;

/// What a backend gets when a voice starts. `clip` is valid for the duration of the call only; the
/// service stops every voice of a clip before the clip goes away and then calls ForgetClip.
struct VoiceStart {
    VoiceId voice = 0;
    const AudioClip* clip = nullptr;
    ObjectId clipId;
    std::uint64_t source = 0;  ///< instance id of the AudioSource (0: none)
    float volume = 1;          ///< 0..1, the source's volume times the one-shot's scale
    bool loop = false;
    bool muted = false;
    bool oneShot = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// "sdl-mixer", "recording".
    virtual std::string_view Name() const = 0;
    virtual void Start(const VoiceStart& start) = 0;
    /// `finished`: the voice reached its end by itself (it was not stopped).
    virtual void Stop(VoiceId voice, bool finished) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetMuted(VoiceId voice, bool muted) = 0;
    /// The clip is gone: drop anything cached for it.
    virtual void ForgetClip(ObjectId clip) {}
};

}  // namespace Engine
