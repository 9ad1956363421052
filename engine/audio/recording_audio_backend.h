#pragma once
// The headless audio backend: plays nothing and records every voice event, for tests and for runs
// without an audio device.

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace Engine {

enum class AudioEventKind { Play, Stop, Finish, Pause, Resume, Volume, Mute, Unmute };

/// One recorded event, with the voice's state after it.
struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    VoiceId voice = 0;
    std::uint64_t source = 0;  ///< instance id of the AudioSource
    std::string clip;          ///< the clip's name
    ObjectId clipId;
    float volume = 1;          ///< 0..1, before muting
    bool loop = false;
    bool muted = false;
    bool oneShot = false;
    std::int64_t frame = 0;    ///< the frame count when it happened
};

class RecordingAudioBackend final : public AudioBackend {
public:
    std::string_view Name() const override { return "recording"; }
    void Start(const VoiceStart& start) override;
    void Stop(VoiceId voice, bool finished) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMuted(VoiceId voice, bool muted) override;

    const std::vector<AudioEvent>& Events() const { return _events; }
    /// The events of one kind, in order.
    std::vector<AudioEvent> EventsOf(AudioEventKind kind) const;
    /// Voices started and not yet stopped or finished (paused ones included), by voice id; each
    /// entry holds the voice's current state.
    const std::map<VoiceId, AudioEvent>& Voices() const { return _voices; }
    /// Live voices of a source.
    std::vector<AudioEvent> VoicesOf(std::uint64_t source) const;
    void Clear() { _events.clear(); }

private:
    void Record(AudioEventKind kind, AudioEvent state);
    std::vector<AudioEvent> _events;
    std::map<VoiceId, AudioEvent> _voices;
};

}  // namespace Engine
