#pragma once
// The runtime's audio service (Runtime::Current().Service<AudioService>()): owns the voices that
// audio sources start, times them on the real clock (audio ignores the time scale) and mirrors them
// onto a backend chosen from the runtime's options when the service is created: SDL2_mixer beside a
// window or offscreen (unless RuntimeOptions::deviceAudio is off), the recording backend headless.
//
// Timing: a voice started in frame n advances from frame n + 1 on, by each frame's unscaled delta,
// so headless runs end voices on a frame that depends only on the clip's length.

#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "engine/audio/audio_backend.h"
#include "engine/core/object.h"

namespace Engine {

class AudioClip;
class RecordingAudioBackend;
class Runtime;

class AudioService {
public:
    explicit AudioService(Runtime& runtime);
    ~AudioService();
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    AudioBackend& Backend() { return *_backend; }
    /// The recording backend, or nullptr while a device plays.
    RecordingAudioBackend* Recording();
    /// Opens the audio device; when that fails, logs one warning and records instead. Returns
    /// whether a device is in use. Voices playing stop first.
    bool UseDevice();
    /// Replaces the backend (null: a new recording backend). Voices playing stop first.
    void UseBackend(std::unique_ptr<AudioBackend> backend);

    /// Starts a voice of `clip` (its samples are built here when needed; a bad clip throws before
    /// anything starts). `volume` is clamped to 0..1.
    VoiceId Start(const AudioClip& clip, std::uint64_t source, float volume, bool loop, bool muted, bool oneShot);
    /// Unknown or ended voices are ignored by the calls below.
    void Stop(VoiceId voice);
    void SetPaused(VoiceId voice, bool paused);
    void SetVolume(VoiceId voice, float volume);
    void SetMuted(VoiceId voice, bool muted);
    /// Started and not yet ended or stopped (paused voices included).
    bool IsActive(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;
    /// Seconds into the clip (0 for an unknown voice).
    double Position(VoiceId voice) const;
    std::size_t ActiveVoiceCount() const { return _voices.size(); }
    void StopAll();

    /// Moves the voices on by `seconds` of real time, ends those past their clip's end and stops
    /// those whose clip was destroyed. The main loop calls it at the start of every frame.
    void Advance(double seconds);

private:
    struct Voice {
        Handle<const AudioClip> clip;
        ObjectId clipId;
        std::uint64_t source = 0;
        double position = 0;
        double length = 0;
        float volume = 1;
        bool loop = false;
        bool paused = false;
        bool muted = false;
        std::int64_t startFrame = 0;
    };
    void ForgetDeadClips();

    Runtime& _runtime;
    std::unique_ptr<AudioBackend> _backend;
    std::map<VoiceId, Voice> _voices;
    std::set<std::uint64_t> _clipsSeen;  // packed ids of clips handed to the backend
    VoiceId _nextVoice = 1;
    std::uint64_t _frameHandler = 0;
};

}  // namespace Engine
