// The sound manager and its facade through the recording audio backend: the editor-field checks, the
// stored switch muting both sources, sounds and music by type with their missing entries and clips.
#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/main_loop.h"
#include "framework/managers/managers.h"
#include "game/presentation/fight_feedback.h"
#include "game/presentation/msound.h"
#include "game/presentation/round_vibrations.h"
#include "game/presentation/sound.h"
#include "tests/game/presentation/presentation_fixture.h"

namespace {

using namespace Oskerra::Quorrin;
using Engine::AudioEventKind;
using Trevalo::Core::ManagersCore::Managers;

// The single tone keeps its default values, since the tests look at recorded events and voices and
// not at samples. The duration matters where a voice has to be still live.
Engine::AudioRecipe Beep(float duration) {
    Engine::AudioRecipe r;
    r.duration = duration;
    r.tones = {Engine::AudioTone{}};
    return r;
}

class MSoundTest : public Tests::Presentation::PresentationTest {
protected:
    MSoundTest() {
        config->Sounds[Configs::SoundTypes::UIButtonClick] = {click.get(), 0.5f};
        // An entry without a clip. PlaceHolder3 has no entry at all, so the two give the two
        // different errors that the missing-entry test expects.
        config->Sounds[Configs::SoundTypes::PlaceHolder1] = {nullptr, 1};
        config->Music[Configs::MusicTypes::DefaultMusic] = {track.get(), 0.25f};
    }

    /// The manager with the fields asked for, enabled; MData first so that it binds at once.
    AppManagers::MSound* Place(bool withConfig = true, bool withMusic = true, bool withSound = true) {
        Data();
        UI();
        Engine::SceneObject* o = Inactive("MSound");
        musicSource = World().CreateObject("Music", &o->GetTransform())->AddComponent<Engine::AudioSource>();
        soundSource = World().CreateObject("Sound", &o->GetTransform())->AddComponent<Engine::AudioSource>();
        auto* m = o->AddComponent<AppManagers::MSound>();
        using Tests::Presentation::SetField;
        // The fields are filled while the object is inactive, because the manager checks them when
        // it is enabled. One that was not asked for stays unset, which is how the error test gets
        // its missing fields.
        if (withConfig) SetField(*m, "_soundsConfig", Engine::Handle<Configs::SoundsConfig>(config.get()));
        if (withMusic) SetField(*m, "_musicSource", Engine::Handle<Engine::AudioSource>(musicSource));
        if (withSound) SetField(*m, "_soundSource", Engine::Handle<Engine::AudioSource>(soundSource));
        o->SetActive(true);
        Frames(1);
        return m;
    }
    // Needs a runtime that runs on the recording backend, as the pointer from Recording is
    // dereferenced here.
    Engine::RecordingAudioBackend& Audio() { return *runtime.Service<Engine::AudioService>().Recording(); }
    std::vector<Engine::AudioEvent> Plays() { return Audio().EventsOf(AudioEventKind::Play); }

    std::unique_ptr<Engine::AudioClip> click = std::make_unique<Engine::AudioClip>(Beep(0.1f), "Click");
    std::unique_ptr<Engine::AudioClip> track = std::make_unique<Engine::AudioClip>(Beep(2.0f), "Track");
    std::unique_ptr<Configs::SoundsConfig> config = std::make_unique<Configs::SoundsConfig>();
    Engine::AudioSource* musicSource = nullptr;
    Engine::AudioSource* soundSource = nullptr;
};

TEST_F(MSoundTest, EachMissingEditorFieldIsLoggedInOrderAndTheManagerNeverRegisters) {
    // The last row has all three fields missing and expects all three errors, so the check must go
    // on after the first failure and keep the order config, music, sound.
    const struct {
        bool config, music, sound;
        std::vector<std::string> errors;
    } cases[] = {
        {false, true, true, {"[SoundManager]: SoundConfig is not stated"}},
        {true, false, true, {"[SoundManager]: MusicSource is not stated"}},
        {false, false, false,
         {"[SoundManager]: SoundConfig is not stated", "[SoundManager]: MusicSource is not stated", "[SoundManager]: SoundSource is not stated"}},
    };
    for (const auto& c : cases) {
        Logged().Clear();
        AppManagers::MSound* m = Place(c.config, c.music, c.sound);
        std::vector<std::string> expected = c.errors;
        // However many fields are missing, the closing line comes once and last.
        expected.push_back("[SoundManager]: Couldn't initialize due to errors");
        EXPECT_EQ(Errors(), expected);
        EXPECT_EQ(Managers::Resolve<AppManagers::MSound>(), nullptr);
        // Removed before the next row places its own manager, so that two never stand in the scene
        // together.
        World().DestroyImmediate(&m->GetSceneObject());
    }
}

TEST_F(MSoundTest, TheStoredSoundSwitchMutesAndUnmutesBothSourcesAtOnce) {
    // Written before Place, so the manager has to start muted from the stored value, with no
    // change of the setting to tell it.
    Store().SetInt("SoundEnabled", 0);
    AppManagers::MSound* m = Place();
    ASSERT_EQ(Managers::Resolve<AppManagers::MSound>(), m);
    EXPECT_FALSE(m->SoundEnabled.Value());
    EXPECT_FALSE(m->MusicEnabled.Value());
    EXPECT_TRUE(musicSource->Mute());
    EXPECT_TRUE(soundSource->Mute());

    // No frame is stepped before the checks: the new value must reach both flags and both sources
    // within the assignment.
    Data()->SoundEnabled = true;
    EXPECT_TRUE(m->SoundEnabled.Value());
    EXPECT_TRUE(m->MusicEnabled.Value());
    EXPECT_FALSE(musicSource->Mute());
    EXPECT_FALSE(soundSource->Mute());

    // A track that is already playing is muted by the same switch.
    m->PlayMusic(Configs::MusicTypes::DefaultMusic);
    Data()->SoundEnabled = false;
    EXPECT_TRUE(musicSource->Mute());
    EXPECT_TRUE(soundSource->Mute());
    // Muting must not stop the track. Its one voice is still live and only carries the muted flag,
    // where a stopped track would leave no voice.
    const auto live = Audio().VoicesOf(musicSource->InstanceId());
    ASSERT_EQ(live.size(), 1u);
    EXPECT_TRUE(live[0].muted);
}

TEST_F(MSoundTest, SoundsPlayOnceOnTheSoundSourceAtTheirVolumeAndOverlap) {
    AppManagers::MSound* m = Place();
    m->PlaySound(Configs::SoundTypes::UIButtonClick);
    m->PlaySound(Configs::SoundTypes::UIButtonClick);
    // This overload takes the clip and volume directly, so 0.75 comes from the argument, while the
    // two clicks take 0.5 from their config entry.
    m->PlaySound(track.get(), 0.75f);
    const auto plays = Plays();
    ASSERT_EQ(plays.size(), 3u);
    for (const auto& p : plays) {
        EXPECT_EQ(p.source, soundSource->InstanceId());
        EXPECT_TRUE(p.oneShot);
        EXPECT_FALSE(p.loop);
    }
    EXPECT_EQ(plays[0].clip, "Click");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_EQ(plays[2].clip, "Track");
    EXPECT_FLOAT_EQ(plays[2].volume, 0.75f);
    // No frame passes after the calls, so even the 0.1 s clicks are still live. Three voices on
    // one source show that a new sound does not cut off the one before it.
    EXPECT_EQ(Audio().VoicesOf(soundSource->InstanceId()).size(), 3u);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(MSoundTest, MissingEntriesAndClipsAreLoggedAndPlayNothing) {
    AppManagers::MSound* m = Place();
    // Emptied after the manager was placed, and the error is still expected: the entry is looked
    // up at the time of the call, not copied at the start.
    config->Music.clear();
    m->PlaySound(Configs::SoundTypes::PlaceHolder3);
    m->PlaySound(Configs::SoundTypes::PlaceHolder1);
    m->PlaySound(Configs::AudioClipParameters{});
    m->PlayMusic(Configs::MusicTypes::DefaultMusic);
    m->PlayMusic(Configs::AudioClipParameters{});
    // One error for each call, in call order: no sound entry, an entry with a null clip,
    // parameters with a null clip, no music entry, and music parameters with a null clip. The
    // missing-entry errors name the type; the missing-clip ones cannot, as the parameters carry no
    // type.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"[SoundManager]: PlaceHolder3 sound is missing", "[SoundManager]: sound audio clip is missing",
                                                  "[SoundManager]: sound audio clip is missing", "[SoundManager]: DefaultMusic music is missing",
                                                  "[SoundManager]: music audio clip is missing"}));
    EXPECT_TRUE(Plays().empty());
    // The direct clip form does no missing-clip check: the audio source refuses the null clip.
    EXPECT_THROW(m->PlaySound(nullptr, 1), Engine::ArgumentNullError);
}

TEST_F(MSoundTest, WithSoundOffNothingPlaysAndMusicIsOnlyLoaded) {
    Store().SetInt("SoundEnabled", 0);
    AppManagers::MSound* m = Place();
    m->PlaySound(Configs::SoundTypes::UIButtonClick);
    m->PlaySound(click.get(), 1);
    m->PlayMusic(Configs::MusicTypes::DefaultMusic);
    // No play event may be recorded, even for the direct clip form. The music request still puts
    // clip, loop flag and volume on its source, so those are read from the source itself.
    EXPECT_TRUE(Plays().empty());
    EXPECT_EQ(musicSource->Clip(), track.get());
    EXPECT_TRUE(musicSource->Loop());
    EXPECT_FLOAT_EQ(musicSource->Volume(), 0.25f);
}

TEST_F(MSoundTest, MusicLoopsOnTheMusicSourceRestartsWhenAskedAgainAndPauses) {
    AppManagers::MSound* m = Place();
    m->PlayMusic(Configs::MusicTypes::DefaultMusic);
    auto plays = Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].source, musicSource->InstanceId());
    EXPECT_EQ(plays[0].clip, "Track");
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.25f);

    // The same track again: not reloaded (its volume stays the source's), restarted from the start.
    musicSource->SetVolume(0.6f);
    Frames(30);
    m->PlayMusic(Configs::MusicTypes::DefaultMusic);
    plays = Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.6f);
    // A restart is one stop followed by a second play, which leaves a single voice. Without the
    // stop, two copies of the looping track would run together.
    EXPECT_EQ(Audio().EventsOf(AudioEventKind::Stop).size(), 1u);
    EXPECT_EQ(Audio().VoicesOf(musicSource->InstanceId()).size(), 1u);

    m->PauseMusic();
    EXPECT_TRUE(musicSource->IsPaused());
    m->ResumeMusic();
    EXPECT_FALSE(musicSource->IsPaused());
    EXPECT_TRUE(musicSource->IsPlaying());
}

TEST_F(MSoundTest, TheFacadeForwardsToTheRegisteredManagerAndOtherwiseOnlyLogs) {
    const std::string notReady = "[MSound]: Action failed. Sound Manager is not initialized yet.";
    // Nothing is placed yet, so each of the four calls has no manager to forward to and logs the
    // same line, hence the count of 4.
    AppManagers::Sound::PlaySound(Configs::SoundTypes::UIButtonClick);
    AppManagers::Sound::PlayMusic(Configs::MusicTypes::DefaultMusic);
    AppManagers::Sound::PauseMusic();
    AppManagers::Sound::ResumeMusic();
    EXPECT_EQ(Logged().Count(notReady), 4);
    EXPECT_TRUE(Plays().empty());

    // Cleared so that the final count of 0 covers only the calls made with a manager in place.
    Logged().Clear();
    Place();
    AppManagers::Sound::PlaySound(Configs::SoundTypes::UIButtonClick);
    AppManagers::Sound::PlayMusic(Configs::MusicTypes::DefaultMusic);
    AppManagers::Sound::PauseMusic();
    // Only the sound and the music count as plays; pausing is seen on the source's state instead.
    EXPECT_EQ(Plays().size(), 2u);
    EXPECT_TRUE(musicSource->IsPaused());
    AppManagers::Sound::ResumeMusic();
    EXPECT_FALSE(musicSource->IsPaused());
    EXPECT_EQ(Logged().Count(notReady), 0);
}

}  // namespace

namespace {

// Only buttons that a UI entity bound for the UI manager (those created after it registered) sound.
TEST_F(MSoundTest, ButtonClicksSoundOnlyForTheButtonsTheUIManagerBinds) {
    // Set up before Place calls UI(), since the order of a window and the UI manager decides
    // whether its button is bound.
    AddWindowsWithButtons();
    Place();
    Frames(3);
    OpenAndClick<Tests::Presentation::EarlyWindow>();
    EXPECT_TRUE(Plays().empty());
    OpenAndClick<Tests::Presentation::LaterWindow>();
    // The click in the first window left nothing behind, so the single event here belongs to the
    // second window.
    const auto plays = Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "Click");
    EXPECT_EQ(plays[0].source, soundSource->InstanceId());
}

}  // namespace

namespace {

// The fight's sounds go through the same manager: a kind that comes again sooner than its interval
// is dropped, and with the player's sound switch off none is heard.
TEST_F(MSoundTest, TheFightsSoundsAreThrottledByKindAndObeyTheSoundSwitch) {
    // Both kinds share one clip, so the test counts plays instead of comparing clip names.
    config->Sounds[Configs::SoundTypes::Shot] = {click.get(), 0.5f};
    config->Sounds[Configs::SoundTypes::Hit] = {click.get(), 0.5f};
    Place();
    auto* feedback = World().CreateObject("FightFeedback")->AddComponent<AppManagers::FightFeedback>();
    // With no time passing, the second shot comes 0 s after the first, less than 0.2 s, and is
    // dropped, while the hit is not held back by the shot: two plays. After 0.25 s the shot is due
    // again, which makes three.
    EXPECT_TRUE(feedback->PlayThrottled(Configs::SoundTypes::Shot, 0.2f));
    EXPECT_FALSE(feedback->PlayThrottled(Configs::SoundTypes::Shot, 0.2f));
    EXPECT_TRUE(feedback->PlayThrottled(Configs::SoundTypes::Hit, 0.2f));  // another kind has its own clock
    EXPECT_EQ(Plays().size(), 2u);
    Seconds(0.25f);
    EXPECT_TRUE(feedback->PlayThrottled(Configs::SoundTypes::Shot, 0.2f));
    EXPECT_EQ(Plays().size(), 3u);

    Data()->SoundEnabled = false;
    // Waits out the interval again, so that the throttle cannot be what keeps the next shot
    // silent. Only the play count is checked then; what PlayThrottled returns with the sound off
    // is left open.
    Seconds(0.25f);
    feedback->PlayThrottled(Configs::SoundTypes::Shot, 0.2f);
    EXPECT_EQ(Plays().size(), 3u);
}

// A round's end sounds its own clip beside its vibration, won or lost, and not with the sound off.
TEST_F(MSoundTest, ARoundsEndPlaysTheWinOrLossSoundUnlessTheSoundIsOff) {
    std::unique_ptr<Engine::AudioClip> win = std::make_unique<Engine::AudioClip>(Beep(0.3f), "Win");
    std::unique_ptr<Engine::AudioClip> loss = std::make_unique<Engine::AudioClip>(Beep(0.3f), "Loss");
    // Clips and volumes both differ, so a win and a loss mixed up would show in either check. The
    // config gets raw pointers, and the local owners keep the clips alive through all the calls.
    config->Sounds[Configs::SoundTypes::RoundWin] = {win.get(), 0.8f};
    config->Sounds[Configs::SoundTypes::RoundLose] = {loss.get(), 0.6f};
    Place();
    // It is handed no sound manager, so its sounds have to find the one that Place registered.
    AppManagers::RoundVibrations feedback;
    feedback.PlayRoundEnd(true);
    feedback.PlayRoundEnd(false);
    auto plays = Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "Win");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
    EXPECT_EQ(plays[1].clip, "Loss");
    EXPECT_FLOAT_EQ(plays[1].volume, 0.6f);

    Data()->SoundEnabled = false;
    Frames(1);
    feedback.PlayRoundEnd(false);
    // Still the two plays from before: the third round end added none.
    EXPECT_EQ(Plays().size(), 2u);
}

}  // namespace
