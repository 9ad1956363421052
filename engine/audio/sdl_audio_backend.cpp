/*
 * Plays voices through SDL_mixer by giving each one a mixer channel and each clip a cached chunk.
 * Open must succeed before any other call; Start then fetches the chunk, picks a channel and
 * records the voice, and later calls find the channel through ChannelOf. A channel stays reserved
 * until the service calls Stop, even if the mixer has already run out of samples.
 */
#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav_codec.h"

namespace Engine {
namespace {

// SDL_mixer's device state is global to the process, so this flag admits one open backend at a
// time.
std::atomic<bool> g_open{false};

class SdlAudioBackend final : public AudioBackend {
public:
    ~SdlAudioBackend() override {
        // A backend whose Open failed owns nothing, and clearing g_open here could release another
        // backend's claim.
        if (!_opened) return;
        // Channels are halted before their chunks are freed, and chunks are freed while the mixer
        // is still open.
        Mix_HaltChannel(-1);
        for (auto& [id, chunk] : _chunks) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_open = false;
    }

    bool Open(std::string& error) {
        // exchange tests and claims in one step. This failure leaves the flag set, as it belongs
        // to the other backend; the later ones undo whatever had succeeded.
        if (g_open.exchange(true)) {
            error = "an audio device is already open";
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            g_open = false;
            return false;
        }
        // Any frequency or channel count the device prefers: clips are converted when loaded.
        if (Mix_OpenAudioDevice(48000, AUDIO_S16SYS, 2, 1024, nullptr,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
            error = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            g_open = false;
            return false;
        }
        _channelCount = Mix_AllocateChannels(kInitialChannels);
        _opened = true;
        return true;
    }

    std::string_view Name() const override { return "sdl-mixer"; }

    void Start(const VoiceStart& s) override {
        Mix_Chunk* chunk = ChunkFor(*s.clip, s.clipId);
        // The voice gets no channel, so later calls for it do nothing while the service goes on
        // timing it in silence.
        if (!chunk) return;
        const int channel = FreeChannel();
        _voiceChannel[s.voice] = channel;
        _volume[s.voice] = s.volume;
        // Volume belongs to the channel and outlives a voice, so it is set before playing;
        // otherwise the sound could begin at the previous voice's level.
        Mix_Volume(channel, s.muted ? 0 : ToMixer(s.volume));
        // A loop count of -1 repeats without end, 0 plays once.
        if (Mix_PlayChannel(channel, chunk, s.loop ? -1 : 0) < 0) Release(s.voice);
        _muted[s.voice] = s.muted;
    }

    void Stop(VoiceId voice, bool) override {
        auto it = _voiceChannel.find(voice);
        if (it == _voiceChannel.end()) return;
        Mix_HaltChannel(it->second);
        Release(voice);
    }

    void SetPaused(VoiceId voice, bool paused) override {
        if (int ch = ChannelOf(voice); ch >= 0) paused ? Mix_Pause(ch) : Mix_Resume(ch);
    }

    void SetVolume(VoiceId voice, float volume) override {
        int ch = ChannelOf(voice);
        if (ch < 0) return;
        _volume[voice] = volume;
        // While muted the new volume is only stored; SetMuted applies it on unmuting.
        if (!_muted[voice]) Mix_Volume(ch, ToMixer(volume));
    }

    void SetMuted(VoiceId voice, bool muted) override {
        int ch = ChannelOf(voice);
        if (ch < 0) return;
        _muted[voice] = muted;
        Mix_Volume(ch, muted ? 0 : ToMixer(_volume[voice]));
    }

    void ForgetClip(ObjectId clip) override {
        auto it = _chunks.find(clip.Packed());
        if (it == _chunks.end()) return;
        // The service stops a clip's voices before forgetting it; halt any channel still on it anyway.
        for (int ch = 0; ch < _channelCount; ++ch)
            if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
        Mix_FreeChunk(it->second);
        _chunks.erase(it);
    }

private:
    static constexpr int kInitialChannels = 16;

    // Maps 0..1 onto the mixer's 0..128, rounding to nearest: 0.5 gives 64 and 0.3 gives 38.
    static int ToMixer(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

    // Encodes a clip as WAV in memory on its first start and reuses the chunk until ForgetClip. A
    // failed load is not cached, so the next start tries again.
    Mix_Chunk* ChunkFor(const AudioClip& clip, ObjectId id) {
        auto it = _chunks.find(id.Packed());
        if (it != _chunks.end()) return it->second;
        const std::vector<std::uint8_t> wav = EncodeWav(clip.Samples(), clip.SampleRate());
        // Decodes, converts to the device format and copies: `wav` may go right after.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (chunk) _chunks[id.Packed()] = chunk;
        return chunk;
    }

    // Goes by the voices on record, not by what the mixer is playing, so paused voices keep their
    // channels. With all 16 taken, the pool is doubled to 32 and the old count, 16, is the first
    // new index.
    int FreeChannel() {
        std::vector<bool> used(static_cast<std::size_t>(_channelCount), false);
        for (auto& [voice, ch] : _voiceChannel) used[static_cast<std::size_t>(ch)] = true;
        for (int ch = 0; ch < _channelCount; ++ch)
            if (!used[static_cast<std::size_t>(ch)]) return ch;
        _channelCount = Mix_AllocateChannels(_channelCount * 2);
        return static_cast<int>(used.size());
    }

    // Callers must test for -1 before using the result, because SDL_mixer reads channel -1 as all
    // channels.
    int ChannelOf(VoiceId voice) const {
        auto it = _voiceChannel.find(voice);
        return it == _voiceChannel.end() ? -1 : it->second;
    }

    // Only drops the bookkeeping; Stop halts the channel first.
    void Release(VoiceId voice) {
        _voiceChannel.erase(voice);
        _volume.erase(voice);
        _muted.erase(voice);
    }

    bool _opened = false;
    int _channelCount = 0;
    std::map<std::uint64_t, Mix_Chunk*> _chunks;  // by packed clip id
    std::map<VoiceId, int> _voiceChannel;
    std::map<VoiceId, float> _volume;
    std::map<VoiceId, bool> _muted;
};

}  // namespace

// On failure `error` holds the reason, and the discarded backend's destructor does nothing because
// it never opened.
std::unique_ptr<AudioBackend> OpenSdlAudioBackend(std::string& error) {
    auto backend = std::make_unique<SdlAudioBackend>();
    if (!backend->Open(error)) return nullptr;
    return backend;
}

}  // namespace Engine
