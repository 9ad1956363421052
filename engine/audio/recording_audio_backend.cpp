/*
 * Keeps two views of the same calls: a growing event log and a map of live voices with their
 * current settings. Start fills the map, Stop empties it, and the setters update it before
 * logging, so each event shows the state after the change. Calls for voices not in the map leave
 * no event.
 */
#include "engine/audio/recording_audio_backend.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/main_loop.h"

namespace Engine {

// Takes the state by value: kind and frame are stamped on the copy, so entries in _voices keep
// their defaults for both. Without a runtime the frame is 0.
void RecordingAudioBackend::Record(AudioEventKind kind, AudioEvent state) {
    state.kind = kind;
    Runtime* rt = Runtime::TryCurrent();
    state.frame = rt ? rt->GetClock().frameCount : 0;
    _events.push_back(state);
}

void RecordingAudioBackend::Start(const VoiceStart& s) {
    AudioEvent e;
    e.voice = s.voice;
    e.source = s.source;
    // The name is copied, so the log stays readable after the clip is destroyed.
    e.clip = s.clip ? s.clip->Name() : std::string();
    e.clipId = s.clipId;
    e.volume = s.volume;
    e.loop = s.loop;
    e.muted = s.muted;
    e.oneShot = s.oneShot;
    _voices[s.voice] = e;
    Record(AudioEventKind::Play, e);
}

void RecordingAudioBackend::Stop(VoiceId voice, bool finished) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    // Copied out because erasing the entry would leave a reference dangling.
    AudioEvent e = it->second;
    _voices.erase(it);
    Record(finished ? AudioEventKind::Finish : AudioEventKind::Stop, e);
}

void RecordingAudioBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = _voices.find(voice);
    // AudioEvent has no paused field, so the event itself is the only trace of a pause.
    if (it != _voices.end()) Record(paused ? AudioEventKind::Pause : AudioEventKind::Resume, it->second);
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    it->second.volume = volume;
    Record(AudioEventKind::Volume, it->second);
}

void RecordingAudioBackend::SetMuted(VoiceId voice, bool muted) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    it->second.muted = muted;
    Record(muted ? AudioEventKind::Mute : AudioEventKind::Unmute, it->second);
}

std::vector<AudioEvent> RecordingAudioBackend::EventsOf(AudioEventKind kind) const {
    std::vector<AudioEvent> out;
    for (const auto& e : _events)
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::vector<AudioEvent> RecordingAudioBackend::VoicesOf(std::uint64_t source) const {
    std::vector<AudioEvent> out;
    for (const auto& [id, e] : _voices)
        if (e.source == source) out.push_back(e);
    return out;
}

}  // namespace Engine
