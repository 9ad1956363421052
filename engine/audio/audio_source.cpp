/*
 * Turns play requests into service voices and remembers only their ids: one main voice and a list
 * of one-shots with their scales. The service never reports back when a voice ends, so ended
 * one-shots are dropped lazily by Prune, and a stale main id is harmless because the service
 * ignores unknown voices. Volume and mute are stored even without a runtime and reach voices
 * started later.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_service.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_object.h"

namespace Engine {

// Only these four settings are registered; voice ids and the paused flag belong to a single run.
ENGINE_REFLECT(AudioSource, "Engine.AudioSource") {
    r.Base<Behaviour>()
        .Field("clip", &AudioSource::_clip)
        .Field("volume", &AudioSource::_volume)
        .Field("loop", &AudioSource::_loop)
        .Field("mute", &AudioSource::_mute);
}

AudioService* AudioSource::Service() const {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? &rt->Service<AudioService>() : nullptr;
}

// Without a service every entry goes, as no voice can be alive. It is const, over a mutable list,
// so that IsPlaying can call it.
void AudioSource::Prune() const {
    AudioService* s = Runtime::TryCurrent() ? Runtime::TryCurrent()->FindService<AudioService>() : nullptr;
    std::erase_if(_oneShots, [s](const auto& v) { return !s || !s->IsActive(v.first); });
}

bool AudioSource::CanPlay(const char* what) const {
    if (IsActiveAndEnabled()) return true;
    Log::Warning(std::string("AudioSource '") + GetSceneObject().Name() + "': " + what +
                     " on a source that is not active and enabled plays nothing.",
                 this);
    return false;
}

void AudioSource::SetClip(AudioClip* clip) {
    // The second test lets SetClip(nullptr) through when the handle is assigned but resolves to
    // null, so the handle is really cleared.
    if (_clip.Get() == clip && _clip.IsAssigned() == (clip != nullptr)) return;
    if (AudioService* s = Service(); s && _main) s->Stop(_main);
    _main = 0;
    _clip = clip;
}

void AudioSource::SetVolume(float volume) {
    // Must precede the clamp, which would keep a NaN.
    if (std::isnan(volume)) throw ArgumentOutOfRangeError("volume", "The volume must be a number in 0..1.");
    _volume = std::clamp(volume, 0.0f, 1.0f);
    AudioService* s = Service();
    if (!s) return;
    if (_main) s->SetVolume(_main, _volume);
    Prune();
    // The stored scale lets each one-shot be recomputed: scale 3 at volume 0.5 gives 1.5, which
    // the service clamps to 1, and lowering the volume to 0.2 then gives 0.6.
    for (auto& [voice, scale] : _oneShots) s->SetVolume(voice, _volume * scale);
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    AudioService* s = Service();
    if (!s) return;
    if (_main) s->SetMuted(_main, mute);
    Prune();
    for (auto& [voice, scale] : _oneShots) s->SetMuted(voice, mute);
}

void AudioSource::Play() {
    if (!CanPlay("Play()")) return;
    AudioClip* clip = _clip.Get();
    if (!clip) {
        Log::Warning("AudioSource '" + GetSceneObject().Name() + "': Play() without a clip plays nothing.", this);
        return;
    }
    AudioService& s = *Service();
    if (_main) s.Stop(_main);
    // Cleared before Start, which throws for a bad recipe; the source then holds no id of a
    // stopped voice.
    _main = 0;
    if (_paused) {  // Play wakes the whole source, as Resume would
        Prune();
        for (auto& [voice, scale] : _oneShots) s.SetPaused(voice, false);
        _paused = false;
    }
    _main = s.Start(*clip, InstanceId(), _volume, _loop, _mute, false);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) throw ArgumentNullError("clip");
    // Written as a negation so that NaN fails as well. Arguments are checked before CanPlay, so
    // bad ones throw even on a disabled source.
    if (!(volumeScale >= 0)) throw ArgumentOutOfRangeError("volumeScale", "The volume scale must be 0 or more.");
    if (!CanPlay("PlayOneShot()")) return;
    Prune();
    const VoiceId v = Service()->Start(*clip, InstanceId(), _volume * volumeScale, false, _mute, true);
    _oneShots.emplace_back(v, volumeScale);
}

void AudioSource::Pause() {
    AudioService* s = Service();
    // The IsPlaying test keeps _paused false when nothing sounds. It may return before pruning, so
    // ended one-shots can still be in the list below; the service ignores them.
    if (!s || !IsPlaying()) return;
    if (_main) s->SetPaused(_main, true);
    for (auto& [voice, scale] : _oneShots) s->SetPaused(voice, true);
    _paused = true;
}

void AudioSource::Resume() {
    if (!_paused) return;
    _paused = false;
    AudioService* s = Service();
    if (!s) return;
    if (_main) s->SetPaused(_main, false);
    Prune();
    for (auto& [voice, scale] : _oneShots) s->SetPaused(voice, false);
}

void AudioSource::Stop() {
    _paused = false;
    AudioService* s = Runtime::TryCurrent() ? Runtime::TryCurrent()->FindService<AudioService>() : nullptr;
    if (s) {
        if (_main) s->Stop(_main);
        for (auto& [voice, scale] : _oneShots) s->Stop(voice);
    }
    // Ids are dropped even when no service was found, so nothing remains for Resume to wake.
    _main = 0;
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    AudioService* s = Runtime::TryCurrent() ? Runtime::TryCurrent()->FindService<AudioService>() : nullptr;
    if (!s) return false;
    // IsActive is needed as well, because IsPaused also answers false for a voice that has ended.
    if (_main && s->IsActive(_main) && !s->IsPaused(_main)) return true;
    Prune();
    // Prune has just left only active voices, so not being paused is enough to count as playing.
    return std::any_of(_oneShots.begin(), _oneShots.end(), [s](const auto& v) { return !s->IsPaused(v.first); });
}

void AudioSource::WhenDisabled() { Stop(); }

}  // namespace Engine
