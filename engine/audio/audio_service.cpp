/*
 * Keeps the list of live voices and mirrors it onto the backend. Start adds a voice, the frame
 * handler calls Advance to move positions and end voices, and the setters pass on real changes
 * only. The service's own clock, not the device, decides when a voice is over. A clip's voices
 * must be stopped before the backend forgets the clip, an order that Advance, UseBackend and the
 * destructor all keep.
 */
#include "engine/audio/audio_service.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"

namespace Engine {
namespace {
// NaN has to be caught first because std::clamp would let it through; infinity also becomes 0, not
// 1.
float ClampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

// Starting on a recording backend means _backend is never null, so UseBackend can always address
// the one it replaces.
AudioService::AudioService(Runtime& runtime) : _runtime(runtime), _backend(std::make_unique<RecordingAudioBackend>()) {
    // Without a device the service records, with one warning (UseDevice).
    const RuntimeOptions& options = runtime.Options();
    if (options.devices != DeviceMode::Headless && options.deviceAudio) UseDevice();
    _frameHandler = runtime.Loop().AddHandler(FramePhase::Input, [this] { Advance(_runtime.GetClock().unscaledDeltaTime); });
}

AudioService::~AudioService() {
    // The handler captures `this`, so it goes before anything else is torn down.
    _runtime.Loop().RemoveHandler(_frameHandler);
    StopAll();
    for (std::uint64_t packed : _clipsSeen)
        _backend->ForgetClip(ObjectId{static_cast<std::uint32_t>(packed), static_cast<std::uint32_t>(packed >> 32)});
}

RecordingAudioBackend* AudioService::Recording() { return dynamic_cast<RecordingAudioBackend*>(_backend.get()); }

bool AudioService::UseDevice() {
    if (!Recording()) return true;  // a device is open already
    std::string error;
    auto device = OpenSdlAudioBackend(error);
    if (!device) {
        Log::Warning("Audio: no audio device could be opened (" + error + "); sounds are recorded, not played.");
        if (!Recording()) UseBackend(nullptr);
        return false;
    }
    UseBackend(std::move(device));
    return true;
}

void AudioService::UseBackend(std::unique_ptr<AudioBackend> backend) {
    // Both steps speak to the outgoing backend, so they must come before _backend is reassigned.
    StopAll();
    for (std::uint64_t packed : _clipsSeen)
        _backend->ForgetClip(ObjectId{static_cast<std::uint32_t>(packed), static_cast<std::uint32_t>(packed >> 32)});
    _clipsSeen.clear();
    _backend = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}

VoiceId AudioService::Start(const AudioClip& clip, std::uint64_t source, float volume, bool loop, bool muted, bool oneShot) {
    Voice v;
    v.length = clip.Length();  // builds the samples; throws for a bad recipe before any state changes
    v.clip = &clip;
    v.clipId = clip.Id();
    v.source = source;
    v.volume = ClampVolume(volume);
    v.loop = loop;
    v.muted = muted;
    v.startFrame = _runtime.GetClock().frameCount;
    // Ids count up from 1, which leaves 0 free for callers to mean "no voice".
    const VoiceId id = _nextVoice++;
    _voices.emplace(id, v);
    _clipsSeen.insert(clip.Id().Packed());
    _backend->Start(VoiceStart{id, &clip, clip.Id(), source, v.volume, loop, muted, oneShot});
    return id;
}

void AudioService::Stop(VoiceId voice) {
    // Erasing first makes a repeated Stop a no-op; `false` tells the backend the voice was cut off
    // rather than played out.
    if (_voices.erase(voice)) _backend->Stop(voice, false);
}

void AudioService::SetPaused(VoiceId voice, bool paused) {
    auto it = _voices.find(voice);
    if (it == _voices.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    _backend->SetPaused(voice, paused);
}

void AudioService::SetVolume(VoiceId voice, float volume) {
    auto it = _voices.find(voice);
    // Clamped before the comparison, so asking for 1.5 on a voice already at 1 sends nothing to
    // the backend.
    volume = ClampVolume(volume);
    if (it == _voices.end() || it->second.volume == volume) return;
    it->second.volume = volume;
    _backend->SetVolume(voice, volume);
}

void AudioService::SetMuted(VoiceId voice, bool muted) {
    auto it = _voices.find(voice);
    if (it == _voices.end() || it->second.muted == muted) return;
    it->second.muted = muted;
    _backend->SetMuted(voice, muted);
}

bool AudioService::IsActive(VoiceId voice) const { return _voices.contains(voice); }

bool AudioService::IsPaused(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it != _voices.end() && it->second.paused;
}

double AudioService::Position(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? 0.0 : it->second.position;
}

void AudioService::StopAll() {
    // The map is emptied before the backend is called, so the service already reports no active
    // voices during those calls.
    auto voices = std::move(_voices);
    _voices.clear();
    for (auto& [id, v] : voices) _backend->Stop(id, false);
}

// With a 0.5 s clip started in frame 10 and steps of 0.25 s, frame 10 is skipped, frame 11 reaches
// 0.25 and frame 12 reaches 0.5, which ends the voice.
void AudioService::Advance(double seconds) {
    const std::int64_t frame = _runtime.GetClock().frameCount;
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& v = it->second;
        const VoiceId id = it->first;
        // Tested before the pause check, so a paused voice whose clip is gone is stopped too.
        if (!v.clip) {  // the clip was destroyed under the voice
            it = _voices.erase(it);
            _backend->Stop(id, false);
            continue;
        }
        if (v.paused || v.startFrame >= frame) {
            ++it;
            continue;
        }
        v.position += seconds;
        if (v.position >= v.length) {
            // A looping clip of zero length ends like any other, since fmod by 0 would give NaN.
            if (v.loop && v.length > 0) {
                // Keeps the overshoot and copes with a step longer than the clip: 1.25 s into a
                // 0.5 s clip becomes 0.25.
                v.position = std::fmod(v.position, v.length);
            } else {
                it = _voices.erase(it);
                _backend->Stop(id, true);
                continue;
            }
        }
        ++it;
    }
    ForgetDeadClips();
}

// Runs after the voice loop, when no voice refers to a destroyed clip any more, and also finds
// clips that died with no voice playing.
void AudioService::ForgetDeadClips() {
    for (auto it = _clipsSeen.begin(); it != _clipsSeen.end();) {
        // Undoes the packing: the low 32 bits are the first part of the id, the high 32 bits the
        // second.
        const ObjectId id{static_cast<std::uint32_t>(*it), static_cast<std::uint32_t>(*it >> 32)};
        if (Object::Resolve(id)) {
            ++it;
            continue;
        }
        _backend->ForgetClip(id);
        it = _clipsSeen.erase(it);
    }
}

}  // namespace Engine
