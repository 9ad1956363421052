#pragma once
// The sound manager: one-shot sounds and one looping music track through two audio sources, obeying
// the player's stored sound switch (which controls music too) and, under it, the stored music and
// effects volumes, which scale each clip's own volume. Every click of a button that a UI
// entity bound for the UI manager plays the UIButtonClick sound.

#include "engine/async/task.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/reactive/reactive_value.h"
#include "framework/managers/typed_manager.h"
#include "game/presentation/sounds_config.h"

namespace Oskerra::Quorrin::AppManagers {

class MSound : public Trevalo::Core::ManagersCore::Manager<MSound> {
    ENGINE_REFLECTED(MSound)
public:
    /// Copied from MData.SoundEnabled once bound; false before. Both sources are muted while false.
    Engine::ReactiveValue<bool> SoundEnabled{false};
    /// Copied from MData.SoundEnabled as well; music starts only while true.
    Engine::ReactiveValue<bool> MusicEnabled{false};
    /// Copied from MData's volumes (0 to 1); the music source follows a change at once, effects from
    /// the next one played.
    Engine::ReactiveValue<float> MusicVolume{1};
    Engine::ReactiveValue<float> EffectsVolume{1};

    /// The configured sound of the type; a type without entry logs "[SoundManager]: {0} sound is missing".
    void PlaySound(Configs::SoundTypes soundType);
    /// Once on the sound source at the entry's volume (a missing clip is logged), while sound is on.
    void PlaySound(const Configs::AudioClipParameters& soundClip);
    /// Once at `volume`, while sound is on; a null clip throws ArgumentNullError.
    void PlaySound(Engine::AudioClip* clip, float volume);
    /// The configured track of the type; a type without entry logs "[SoundManager]: {0} music is missing".
    void PlayMusic(Configs::MusicTypes musicType);
    /// Loads the track (looping, at the entry's volume) when it is not the current one, then (re)starts
    /// it while music is on.
    void PlayMusic(const Configs::AudioClipParameters& musicClip);
    void PauseMusic();
    void ResumeMusic();

protected:
    Engine::Task<> ManagerInitialization() override;

private:
    void PlaySoundImplementation(const Configs::AudioClipParameters& soundClip);
    void PlayMusicImplementation(const Configs::AudioClipParameters& musicClip);

    // editor-set
    Engine::Handle<Configs::SoundsConfig> _soundsConfig;
    Engine::Handle<Engine::AudioSource> _musicSource;
    Engine::Handle<Engine::AudioSource> _soundSource;
    float _musicClipVolume = 1;  // the current track's own volume
};

}  // namespace Oskerra::Quorrin::AppManagers
