// Audio sources recorded headless: overlapping one-shots, a looped track, mute, pause and resume,
// volume, and the cases that must not crash.
#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/recording_audio_backend.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

// Two sources on one object play short clips through the recording backend, which notes each
// start, stop, finish, pause and mute as an event and keeps a list of live voices. Tests act on a
// source, step frames, then compare the events and voices with what the clip lengths predict. Clip
// lengths are whole numbers of frames, so an end can be checked to the exact frame. Voices are
// told apart by the InstanceId of the source that started them.
class AudioSourceTest : public Testing::EngineTest {
protected:
    AudioSourceTest() {
        // 1000 samples at 6 kHz: 1/6 s, exactly 10 frames of 1/60 s.
        shortClip = AudioClip::FromSamples(std::vector<float>(1000, 0.25f), 6000, "Click");
        music = AudioClip::FromSamples(std::vector<float>(3000, 0.1f), 6000, "Track");  // 30 frames
        // Both sources sit on the same object, so a test that pauses or stops one also shows that
        // the other is left alone.
        SceneObject* o = World().CreateObject("Audio");
        sfx = o->AddComponent<AudioSource>();
        track = o->AddComponent<AudioSource>();
    }
    RecordingAudioBackend& Rec() {
        auto* r = runtime.Service<AudioService>().Recording();
        // Throws because gtest's ASSERT macros need a function returning void; the exception still
        // fails the test, and no null reference is formed.
        if (!r) throw std::runtime_error("expected the recording backend");
        return *r;
    }
    std::int64_t Frame() { return runtime.GetClock().frameCount; }

    // The fixture owns the clips and the sources get raw pointers to them, so resetting one here
    // destroys it under any source still using it.
    std::unique_ptr<AudioClip> shortClip, music;
    AudioSource* sfx;
    AudioSource* track;
};

TEST_F(AudioSourceTest, OneShotsOverlapAndEachEndsAfterItsClip) {
    sfx->SetVolume(0.8f);
    sfx->PlayOneShot(shortClip.get(), 0.5f);
    // No frame has passed since PlayOneShot, so this is the frame in which the first voice
    // started.
    const std::int64_t first = Frame();
    Frames(4);
    sfx->PlayOneShot(shortClip.get());
    EXPECT_EQ(Rec().VoicesOf(sfx->InstanceId()).size(), 2u);
    EXPECT_TRUE(sfx->IsPlaying());

    auto plays = Rec().EventsOf(AudioEventKind::Play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "Click");
    EXPECT_TRUE(plays[0].oneShot);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);  // source volume × one-shot scale
    EXPECT_FLOAT_EQ(plays[1].volume, 0.8f);
    EXPECT_EQ(plays[0].source, sfx->InstanceId());

    // 4 + 6 frames complete the first voice's 10, while the second has played 6 and needs the 4
    // stepped further down.
    Frames(6);  // the first ends 10 frames after it started, the second is still on
    auto finished = Rec().EventsOf(AudioEventKind::Finish);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].voice, plays[0].voice);
    EXPECT_EQ(finished[0].frame, first + 10);
    EXPECT_TRUE(sfx->IsPlaying());
    Frames(4);
    EXPECT_EQ(Rec().EventsOf(AudioEventKind::Finish).size(), 2u);
    EXPECT_FALSE(sfx->IsPlaying());
    EXPECT_TRUE(Rec().Voices().empty());
}

TEST_F(AudioSourceTest, LoopedTrackPlaysUntilStoppedAndPlayRestartsIt) {
    track->SetClip(music.get());
    track->SetLoop(true);
    track->SetVolume(0.3f);
    track->Play();
    // 157 frames are five rounds of 30 and 7 more, so the position checked below has wrapped round
    // to 7/60 s.
    Frames(30 * 5 + 7);  // five times the clip and more
    ASSERT_EQ(Rec().VoicesOf(track->InstanceId()).size(), 1u);
    const AudioEvent live = Rec().VoicesOf(track->InstanceId())[0];
    EXPECT_TRUE(live.loop);
    EXPECT_FALSE(live.oneShot);
    EXPECT_FLOAT_EQ(live.volume, 0.3f);
    EXPECT_NEAR(runtime.Service<AudioService>().Position(live.voice), 7 / 60.0, 1e-4);
    // Going round the loop is not an end, so no Finish is recorded.
    EXPECT_TRUE(Rec().EventsOf(AudioEventKind::Finish).empty());

    track->Play();  // the track already loaded: restarted, one voice still
    // Restarting stops the old voice and starts another, which is why one Stop appears while the
    // voice count stays at one.
    EXPECT_EQ(Rec().EventsOf(AudioEventKind::Stop).size(), 1u);
    EXPECT_EQ(Rec().VoicesOf(track->InstanceId()).size(), 1u);
    EXPECT_EQ(track->Clip(), music.get());

    track->SetClip(shortClip.get());  // a new clip stops the old one
    EXPECT_FALSE(track->IsPlaying());
    track->Play();
    track->Stop();
    EXPECT_FALSE(track->IsPlaying());
    EXPECT_TRUE(Rec().Voices().empty());
}

TEST_F(AudioSourceTest, MuteSilencesEveryVoiceOfTheSourceWhileTimeGoesOn) {
    track->SetClip(music.get());
    track->SetLoop(true);
    track->Play();
    sfx->PlayOneShot(shortClip.get());
    track->SetMute(true);
    sfx->SetMute(true);
    for (const auto& [id, v] : Rec().Voices()) EXPECT_TRUE(v.muted) << v.clip;
    // One event for each voice muted: the looped track and the one-shot.
    EXPECT_EQ(Rec().EventsOf(AudioEventKind::Mute).size(), 2u);
    EXPECT_TRUE(sfx->IsPlaying());  // muted voices still play

    sfx->PlayOneShot(shortClip.get());  // starts muted
    EXPECT_TRUE(Rec().EventsOf(AudioEventKind::Play).back().muted);
    Frames(10);
    // Both one-shots started in the same frame, before any stepping, so ten frames end the two
    // together. Muting changes what is heard, not how long it lasts.
    EXPECT_EQ(Rec().EventsOf(AudioEventKind::Finish).size(), 2u);  // both one-shots ended on time

    track->SetMute(false);
    EXPECT_FALSE(Rec().VoicesOf(track->InstanceId())[0].muted);
    track->SetMute(false);  // no change, no event
    EXPECT_EQ(Rec().EventsOf(AudioEventKind::Unmute).size(), 1u);
}

TEST_F(AudioSourceTest, PauseHoldsTheTrackAndResumeContinuesWhereItWas) {
    track->SetClip(music.get());
    track->Play();
    sfx->PlayOneShot(shortClip.get());
    Frames(5);
    track->Pause();
    EXPECT_FALSE(track->IsPlaying());
    EXPECT_TRUE(track->IsPaused());
    EXPECT_TRUE(sfx->IsPlaying());  // the other source goes on
    // Twice the clip's length: if paused time counted, the voice would be over and the lookup
    // below would throw.
    Frames(60);
    const VoiceId voice = Rec().VoicesOf(track->InstanceId()).at(0).voice;
    EXPECT_NEAR(runtime.Service<AudioService>().Position(voice), 5 / 60.0, 1e-4);

    track->Resume();
    EXPECT_TRUE(track->IsPlaying());
    // 5 frames before the pause and 24 after it make 29 of 30, so the clip must still be playing;
    // the next frame ends it.
    Frames(24);
    EXPECT_TRUE(track->IsPlaying());
    Frames(1);  // 25 + 5 frames of play: the clip is over
    EXPECT_FALSE(track->IsPlaying());
    EXPECT_EQ(Rec().EventsOf(AudioEventKind::Pause).size(), 1u);
    EXPECT_EQ(Rec().EventsOf(AudioEventKind::Resume).size(), 1u);

    track->Resume();  // not paused: nothing happens
    track->Pause();   // nothing plays: nothing happens
    EXPECT_FALSE(track->IsPaused());
    EXPECT_EQ(Rec().EventsOf(AudioEventKind::Pause).size(), 1u);
}

TEST_F(AudioSourceTest, VolumeAppliesLiveAndIsClamped) {
    sfx->PlayOneShot(shortClip.get(), 0.5f);
    struct Row { float set, stored, oneShot; };
    // Each row gives the value set, the value kept after clamping to 0..1, and the voice's volume,
    // which is the kept value times the one-shot scale of 0.5: 1.7 is kept as 1.0 and plays at
    // 0.5. No frame is stepped, so the same voice serves every row.
    for (const Row& r : {Row{0.6f, 0.6f, 0.3f}, Row{1.7f, 1.0f, 0.5f}, Row{-2.0f, 0.0f, 0.0f}}) {
        sfx->SetVolume(r.set);
        EXPECT_FLOAT_EQ(sfx->Volume(), r.stored);
        EXPECT_FLOAT_EQ(Rec().VoicesOf(sfx->InstanceId()).at(0).volume, r.oneShot) << "volume " << r.set;
    }
    // NaN has no place in the range to be clamped to, so it is refused with an exception.
    EXPECT_THROW(sfx->SetVolume(NAN), ArgumentOutOfRangeError);
}

TEST_F(AudioSourceTest, MisuseIsReportedOrHarmless) {
    EXPECT_THROW(sfx->PlayOneShot(nullptr), ArgumentNullError);
    EXPECT_THROW(sfx->PlayOneShot(shortClip.get(), -1), ArgumentOutOfRangeError);
    track->Play();  // no clip
    EXPECT_EQ(Logged().Count("AudioSource 'Audio': Play() without a clip plays nothing."), 1);
    // Covers the two throwing calls as well: none of the three attempts may reach the backend.
    EXPECT_TRUE(Rec().Events().empty());

    // A clip destroyed under its voice stops the voice; a disabled source stops and refuses to play.
    auto doomed = AudioClip::FromSamples(std::vector<float>(6000, 0.1f), 6000, "Doomed");
    sfx->PlayOneShot(doomed.get());
    doomed.reset();
    // The voice is stopped during the next update. The clip lasts a full second, so one frame
    // cannot have ended it naturally.
    Frames(1);
    EXPECT_FALSE(sfx->IsPlaying());
    EXPECT_EQ(Rec().EventsOf(AudioEventKind::Stop).size(), 1u);

    track->SetClip(music.get());
    track->Play();
    track->SetEnabled(false);
    // No frame is stepped here: disabling the source must silence it within the call.
    EXPECT_TRUE(Rec().Voices().empty());
    track->Play();
    EXPECT_EQ(Logged().Count("AudioSource 'Audio': Play() on a source that is not active and enabled plays nothing."), 1);

    // Destroying the object stops what it still plays.
    sfx->PlayOneShot(shortClip.get());
    // Destroy takes effect at the end of the frame, hence the single step. The clip needs ten
    // frames, so an empty voice list can only come from the destruction.
    World().Destroy(&sfx->GetSceneObject());
    Frames(1);
    EXPECT_TRUE(Rec().Voices().empty());
}

TEST_F(AudioSourceTest, ContentCanCreateSourcesAndClips) {
    for (const char* name : {"Engine.AudioSource", "Engine.AudioClip"}) {
        const ClassInfo* info = ClassRegistry::FindByName(name);
        // ASSERT leaves the test on a null, so the lookup of Engine.AudioClip below can be
        // dereferenced without another check.
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(info->create) << name;
    }
    std::vector<std::string> fields;
    for (const FieldInfo* f : ClassRegistry::FindByName("Engine.AudioClip")->AllFields()) fields.push_back(f->name);
    EXPECT_EQ(fields, (std::vector<std::string>{"recipe", "wavFile"}));
    EXPECT_EQ(EnumName(Waveform::Triangle), "Triangle");
}

TEST_F(AudioSourceTest, ClonedSourceKeepsItsSettings) {
    // The template is never placed in the world; only the clone made from it is, and only the
    // clone plays.
    auto tmpl = SceneObject::CreateDetached("Speaker");
    auto* s = tmpl->AddComponent<AudioSource>();
    s->SetClip(music.get());
    s->SetVolume(0.25f);
    s->SetLoop(true);
    s->SetMute(true);
    SceneObject* clone = World().Instantiate(tmpl.get());
    auto* c = clone->GetComponent<AudioSource>();
    // The clone refers to the same clip object as the template, not to a copy of it.
    EXPECT_EQ(c->Clip(), music.get());
    EXPECT_FLOAT_EQ(c->Volume(), 0.25f);
    EXPECT_TRUE(c->Loop());
    EXPECT_TRUE(c->Mute());
    c->Play();
    const AudioEvent e = Rec().EventsOf(AudioEventKind::Play).at(0);
    // The copied settings must also reach the backend: the clone's first voice starts looped and
    // muted without any setter being called on it.
    EXPECT_TRUE(e.loop && e.muted);
    EXPECT_EQ(e.clip, "Track");
}

}  // namespace
