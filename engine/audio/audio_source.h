#pragma once
// AudioSource: plays clips for its scene object through the runtime's AudioService. One main voice
// (Play: the source's clip, looping when asked) plus any number of overlapping one-shots.
//
// Volume and mute apply at once to every voice of the source; loop applies from the next Play.
// Disabling or destroying the source stops its voices.

#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace Engine {

class AudioService;

class AudioSource : public Behaviour {
    ENGINE_REFLECTED(AudioSource)
public:
    /// The clip Play uses; may be null or destroyed. Changing it stops the main voice.
    AudioClip* Clip() const { return _clip.Get(); }
    void SetClip(AudioClip* clip);
    /// 0..1; values outside are clamped, NaN throws.
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    /// A muted source keeps playing silently (its voices go on and end on time).
    bool Mute() const { return _mute; }
    void SetMute(bool mute);

    /// (Re)starts the clip from its start, stopping the main voice and un-pausing the source. Without
    /// a clip, or on a source that is not active and enabled, logs a warning and plays nothing.
    void Play();
    /// Plays `clip` once at the source's volume × `volumeScale`, overlapping whatever plays. A null
    /// clip throws ArgumentNullError; a negative or NaN scale throws ArgumentOutOfRangeError.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1);
    /// Pauses every voice of the source (no effect when nothing plays).
    void Pause();
    /// Resumes what Pause held (no effect when not paused).
    void Resume();
    /// Stops every voice of the source.
    void Stop();
    /// True while a voice of the source sounds (paused voices do not count; muted ones do).
    bool IsPlaying() const;
    bool IsPaused() const { return _paused; }

protected:
    void WhenDisabled() override;

private:
    AudioService* Service() const;
    void Prune() const;
    bool CanPlay(const char* what) const;

    // serialized
    Handle<AudioClip> _clip;
    float _volume = 1;
    bool _loop = false;
    bool _mute = false;

    // run time
    VoiceId _main = 0;
    mutable std::vector<std::pair<VoiceId, float>> _oneShots;  // voice, volume scale
    bool _paused = false;
};

}  // namespace Engine
