// The SDL2_mixer backend on SDL's dummy audio driver, the fall-back to recording without a device,
// and the backend the runtime's options choose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/recording_audio_backend.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

class AudioDeviceTest : public Testing::EngineTest {
protected:
    explicit AudioDeviceTest(RuntimeOptions options = {}) : EngineTest(std::move(options)) {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        if (old) _oldDriver = old;
        clip = AudioClip::FromSamples(std::vector<float>(1000, 0.25f), 6000, "Click");
    }
    ~AudioDeviceTest() override {
        if (_oldDriver.empty()) unsetenv("SDL_AUDIODRIVER");
        else setenv("SDL_AUDIODRIVER", _oldDriver.c_str(), 1);
    }
    std::unique_ptr<AudioClip> clip;

private:
    std::string _oldDriver;
};

TEST_F(AudioDeviceTest, MixerBackendPlaysOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioService& audio = runtime.Service<AudioService>();
    ASSERT_TRUE(audio.UseDevice()) << Logged().AllTexts().size();
    EXPECT_EQ(audio.Backend().Name(), "sdl-mixer");
    EXPECT_EQ(audio.Recording(), nullptr);

    auto* source = World().CreateObject("Speaker")->AddComponent<AudioSource>();
    auto music = AudioClip::FromSamples(std::vector<float>(3000, 0.1f), 6000, "Track");
    source->SetClip(music.get());
    source->SetLoop(true);
    source->Play();
    for (int i = 0; i < 20; ++i) source->PlayOneShot(clip.get(), 0.5f);  // more voices than the first channels
    EXPECT_EQ(audio.ActiveVoiceCount(), 21u);
    source->SetMute(true);
    source->SetVolume(0.5f);
    source->Pause();
    source->Resume();
    Frames(10);
    EXPECT_EQ(audio.ActiveVoiceCount(), 1u);  // the one-shots ended; the loop goes on
    EXPECT_TRUE(source->IsPlaying());
    music.reset();  // a clip destroyed while the mixer plays it
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Logged().Count(LogLevel::Warning), 0);

    audio.UseBackend(nullptr);  // closes the device
    EXPECT_NE(audio.Recording(), nullptr);
    EXPECT_TRUE(audio.UseDevice());  // and it opens again
}

// A runtime beside a window asks for the audio device when its audio service is created.
class WindowedAudioDeviceTest : public AudioDeviceTest {
protected:
    WindowedAudioDeviceTest() : AudioDeviceTest(Testing::DeviceOptions(DeviceMode::Window)) {}
};

TEST_F(WindowedAudioDeviceTest, NoDeviceFallsBackToRecordingWithOneWarning) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioService& audio = runtime.Service<AudioService>();
    ASSERT_NE(audio.Recording(), nullptr);
    EXPECT_EQ(Logged().Count(LogLevel::Warning), 1);
    ASSERT_EQ(Logged().Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(Logged().Texts(LogLevel::Warning)[0].starts_with("Audio: no audio device could be opened ("));

    auto* source = World().CreateObject("Speaker")->AddComponent<AudioSource>();
    source->PlayOneShot(clip.get());
    EXPECT_EQ(audio.Recording()->EventsOf(AudioEventKind::Play).size(), 1u);
    EXPECT_EQ(Logged().Count(LogLevel::Warning), 1);
}

// Each case needs a runtime of its own, and only one may exist at a time: no fixture runtime here.
TEST(AudioBackendChoiceTest, TheRuntimeOptionsChooseTheBackendWhenTheServiceIsCreated) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    struct Case {
        const char* name;
        DeviceMode devices;
        bool deviceAudio;
        std::string_view backend;
    };
    const Case cases[] = {
        {"headless records even when device audio is asked for", DeviceMode::Headless, true, "recording"},
        {"offscreen plays on the device", DeviceMode::Offscreen, true, "sdl-mixer"},
        {"a window plays on the device", DeviceMode::Window, true, "sdl-mixer"},
        {"a window with device audio turned off records", DeviceMode::Window, false, "recording"},
    };
    ScopedLogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuntimeOptions options;
        options.devices = c.devices;
        options.deviceAudio = c.deviceAudio;
        Runtime runtime(options);
        EXPECT_EQ(runtime.Service<AudioService>().Backend().Name(), c.backend);
    }
    EXPECT_EQ(log->Count(LogLevel::Warning), 0);
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
