/*
 * Plays one-shot effects and a looping music track through two separate audio sources.
 * Initialisation checks the editor-set references, then links the stored switch and volumes to the
 * manager's own reactive values, and those values to the sources. The public play methods look up
 * a configured clip or take one directly, and the two private implementations check the clip and
 * compute the volume. One-shots read the effects volume when they start, whereas music volume
 * changes reach the source through a subscription.
 */
#include "game/presentation/msound.h"

#include "engine/core/log.h"
#include "framework/managers/managers.h"
#include "framework/ui/ui_manager.h"
#include "game/config/mdata.h"

namespace Oskerra::Quorrin::AppManagers {

using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(MSound, "Oskerra.Quorrin.AppManagers.MSound") {
    r.Field("_soundsConfig", &MSound::_soundsConfig).Field("_musicSource", &MSound::_musicSource).Field("_soundSource", &MSound::_soundSource);
}

Engine::Task<> MSound::ManagerInitialization() {
    // Problems are collected first, so one run reports all the missing references before
    // registration is aborted.
    bool missing = false;
    if (!_soundsConfig) {
        Engine::Log::Error("[SoundManager]: SoundConfig is not stated", this);
        missing = true;
    }
    if (!_musicSource) {
        Engine::Log::Error("[SoundManager]: MusicSource is not stated", this);
        missing = true;
    }
    if (!_soundSource) {
        Engine::Log::Error("[SoundManager]: SoundSource is not stated", this);
        missing = true;
    }
    if (missing) {
        Engine::Log::Error("[SoundManager]: Couldn't initialize due to errors", this);
        AbortRegistration();
        co_return;
    }

    // Bound before waiting for the data manager: subscribing delivers the initial false, so both
    // sources are muted until the stored switch arrives. Muting also silences what is already
    // playing, which the checks in the play methods cannot do.
    SoundEnabled
        .Subscribe([this](bool enabled) {
            // Handles: a source destroyed meanwhile is skipped rather than dereferenced.
            if (auto* music = _musicSource.Get()) music->SetMute(!enabled);
            if (auto* sound = _soundSource.Get()) sound->SetMute(!enabled);
        })
        .AddTo(LifetimeDisposables);

    if (MData* data = co_await Managers::ResolveAsync<MData>()) {
        data->SoundEnabled
            .Subscribe([this](bool enabled) {
                // One stored switch sets both values, which the play methods read separately:
                // SoundEnabled for effects, MusicEnabled for starting music.
                SoundEnabled = enabled;
                MusicEnabled = enabled;
            })
            .AddTo(LifetimeDisposables);
        data->MusicVolume.Subscribe([this](float v) { MusicVolume = MData::CheckedVolume(v); }).AddTo(LifetimeDisposables);
        data->EffectsVolume.Subscribe([this](float v) { EffectsVolume = MData::CheckedVolume(v); }).AddTo(LifetimeDisposables);
    }
    // Bound after the stored volume has been copied, so the first value delivered is already the
    // player's. A clip volume of 0.8 at a music volume of 0.5 sets the source to 0.4.
    MusicVolume.Subscribe([this](float) { if (auto* music = _musicSource.Get()) music->SetVolume(_musicClipVolume * MusicVolume.Value()); })
        .AddTo(LifetimeDisposables);

    // Waited for last, so a late UI manager delays only the click sound and not the switch or the
    // volumes.
    if (auto* ui = co_await Managers::ResolveAsync<Trevalo::Core::UI::UIManager>())
        ui->UiButtonClicked.Subscribe([this] { PlaySound(Configs::SoundTypes::UIButtonClick); }).AddTo(LifetimeDisposables);
}

void MSound::PlaySound(Configs::SoundTypes soundType) {
    const auto& sounds = _soundsConfig->Sounds;
    if (auto it = sounds.find(soundType); it != sounds.end()) PlaySoundImplementation(it->second);
    else Engine::Log::Error("[SoundManager]: " + Engine::EnumName(soundType) + " sound is missing", this);
}

void MSound::PlaySound(const Configs::AudioClipParameters& soundClip) { PlaySoundImplementation(soundClip); }

void MSound::PlaySound(Engine::AudioClip* clip, float volume) {
    // This overload bypasses the sounds config; the caller's volume is still scaled by the effects
    // volume, so 0.5 at 0.6 plays at 0.3.
    if (SoundEnabled.Value()) _soundSource->PlayOneShot(clip, volume * EffectsVolume.Value());
}

void MSound::PlayMusic(Configs::MusicTypes musicType) {
    const auto& music = _soundsConfig->Music;
    if (auto it = music.find(musicType); it != music.end()) PlayMusicImplementation(it->second);
    else Engine::Log::Error("[SoundManager]: " + Engine::EnumName(musicType) + " music is missing", this);
}

void MSound::PlayMusic(const Configs::AudioClipParameters& musicClip) { PlayMusicImplementation(musicClip); }

void MSound::PauseMusic() { _musicSource->Pause(); }

void MSound::ResumeMusic() { _musicSource->Resume(); }

void MSound::PlaySoundImplementation(const Configs::AudioClipParameters& soundClip) {
    Engine::AudioClip* clip = soundClip.Clip.Get();
    // Checked before the sound switch, so a missing clip is reported even while sound is off.
    if (!clip) {
        Engine::Log::Error("[SoundManager]: sound audio clip is missing", this);
        return;
    }
    if (SoundEnabled.Value()) _soundSource->PlayOneShot(clip, soundClip.Volume * EffectsVolume.Value());
}

void MSound::PlayMusicImplementation(const Configs::AudioClipParameters& musicClip) {
    Engine::AudioClip* clip = musicClip.Clip.Get();
    if (!clip) {
        Engine::Log::Error("[SoundManager]: music audio clip is missing", this);
        return;
    }
    Engine::AudioSource& source = *_musicSource;
    // Asking for the track already loaded skips the setup and keeps its stored volume. Only a
    // different clip replaces _musicClipVolume, which the volume subscription needs for later
    // changes.
    if (source.Clip() != clip) {
        source.SetClip(clip);
        _musicClipVolume = musicClip.Volume;
        source.SetVolume(_musicClipVolume * MusicVolume.Value());
        source.SetLoop(true);
    }
    // With music off the clip is still loaded, so a later request for the same track only has to
    // start it.
    if (MusicEnabled.Value()) source.Play();
}

}  // namespace Oskerra::Quorrin::AppManagers
