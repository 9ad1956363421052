// Haptics recorded with and without haptics support, pattern timing, replacement, bad input, the
// SDL backend on a machine without rumble devices, and the backend the runtime's options choose.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/reflection.h"
#include "engine/haptics/haptics_service.h"
#include "engine/haptics/recording_haptics_backend.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

// Plays haptics through the service and checks what reached a recording backend, which keeps the
// requests made and the rumbles started. A request starts a pattern's first pulse at once, and
// later pulses follow as frames pass. A new request or Stop ends the pattern that is running. The
// last two tests cover the SDL backend and how the runtime options choose between it and the
// recorder.
class HapticsTest : public Testing::EngineTest {
protected:
    HapticsService& Haptics() { return runtime.Service<HapticsService>(); }
    // Throws when another backend is in use, so a test ends with a clear message instead of
    // reading through a null pointer.
    RecordingHapticsBackend& Rec() {
        auto* r = Haptics().Recording();
        if (!r) throw std::runtime_error("expected the recording backend");
        return *r;
    }
    std::int64_t Frame() { return runtime.GetClock().frameCount; }
};

// Compares the rumbles with each kind's pattern, pulse by pulse. None takes part as well: it must
// report false and still be recorded as one request.
TEST_F(HapticsTest, WithSupportEveryKindPlaysItsWholePattern) {
    Rec().SetSupportsHaptics(true);
    ASSERT_TRUE(Haptics().SupportsHaptics());
    for (HapticKind kind : EnumValues<HapticKind>()) {
        // Drops what the previous kind left behind, so the counts below belong to a single
        // request.
        Rec().Clear();
        const bool played = Haptics().PlayHaptic(kind);
        Frames(30);  // every pattern is shorter than half a second
        const auto& pattern = HapticPattern(kind);
        EXPECT_EQ(played, kind != HapticKind::None) << EnumName(kind);
        ASSERT_EQ(Rec().Rumbles().size(), pattern.size()) << EnumName(kind);
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            EXPECT_FLOAT_EQ(Rec().Rumbles()[i].strength, pattern[i].strength) << EnumName(kind);
            EXPECT_EQ(Rec().Rumbles()[i].milliseconds, pattern[i].durationMs) << EnumName(kind);
        }
        ASSERT_EQ(Rec().Requests().size(), 1u);
        EXPECT_EQ(Rec().Requests()[0].type, HapticRequest::Type::Haptic);
        EXPECT_EQ(Rec().Requests()[0].kind, kind);
        EXPECT_EQ(Rec().Requests()[0].played, played);
        EXPECT_FALSE(Haptics().IsPlaying());
    }
}

// A pulse can only start on a frame. Frame 5 comes at 83 ms, too early for the pulse at 90 ms, so
// that one waits for frame 6; likewise 180 ms lies between frame 10 at 167 ms and frame 11 at 183
// ms.
TEST_F(HapticsTest, LaterPulsesStartOnTheFirstFrameAtOrAfterTheirOffset) {
    Rec().SetSupportsHaptics(true);
    const std::int64_t start = Frame();
    Haptics().PlayHaptic(HapticKind::Failure);  // pulses at 0, 90 and 180 ms
    EXPECT_TRUE(Haptics().IsPlaying());
    Frames(20);
    ASSERT_EQ(Rec().Rumbles().size(), 3u);
    EXPECT_EQ(Rec().Rumbles()[0].frame, start);
    EXPECT_EQ(Rec().Rumbles()[1].frame, start + 6);   // 100 ms
    EXPECT_EQ(Rec().Rumbles()[2].frame, start + 11);  // 183 ms
    // The time scale does not slow haptics down.
    Rec().Clear();
    // With game time standing still, the second pulse can only come if patterns run on real time.
    Time::SetTimeScale(0);
    const std::int64_t paused = Frame();
    Haptics().PlayHaptic(HapticKind::Success);
    Frames(10);
    ASSERT_EQ(Rec().Rumbles().size(), 2u);
    EXPECT_EQ(Rec().Rumbles()[1].frame, paused + 6);
}

// Support concerns the named kinds. Without it a kind is recorded with played set to false and
// starts no rumble, while a plain vibration still goes through.
TEST_F(HapticsTest, WithoutSupportKindsPlayNothingButVibrationsDo) {
    ASSERT_FALSE(Haptics().SupportsHaptics());  // the recording backend's default
    EXPECT_FALSE(Haptics().PlayHaptic(HapticKind::Success));
    Frames(10);
    EXPECT_TRUE(Rec().Rumbles().empty());
    ASSERT_EQ(Rec().Requests().size(), 1u);
    EXPECT_FALSE(Rec().Requests()[0].played);
    EXPECT_EQ(Rec().Requests()[0].kind, HapticKind::Success);

    Haptics().Vibrate(10, 10);
    ASSERT_EQ(Rec().Requests().size(), 2u);
    const HapticRequest& v = Rec().Requests()[1];
    EXPECT_EQ(v.type, HapticRequest::Type::Vibrate);
    EXPECT_EQ(v.milliseconds, 10);
    EXPECT_EQ(v.amplitude, 10);
    EXPECT_TRUE(v.played);
    ASSERT_EQ(Rec().Rumbles().size(), 1u);
    // The amplitude is passed on as a fraction of 255, so 10 becomes about 0.039.
    EXPECT_FLOAT_EQ(Rec().Rumbles()[0].strength, 10 / 255.0f);
    EXPECT_EQ(Rec().Rumbles()[0].milliseconds, 10);
    EXPECT_TRUE(Haptics().IsPlaying());
    // One frame lasts about 16.7 ms, longer than the vibration's 10 ms.
    Frames(1);
    EXPECT_FALSE(Haptics().IsPlaying());
}

// Two frames are 33 ms, so only the first pulse of Failure has started when the vibration arrives.
// The pulses due at 90 and 180 ms must be dropped.
TEST_F(HapticsTest, ANewRequestReplacesTheRunningPattern) {
    Rec().SetSupportsHaptics(true);
    Haptics().PlayHaptic(HapticKind::Failure);
    Frames(2);
    Haptics().Vibrate(300, 128);
    EXPECT_EQ(Rec().StopCount(), 1);
    Frames(30);
    ASSERT_EQ(Rec().Rumbles().size(), 2u);  // the failure's first knock, then the vibration only
    EXPECT_EQ(Rec().Rumbles()[1].milliseconds, 300);
    Haptics().PlayHaptic(HapticKind::HeavyImpact);
    Haptics().Stop();
    EXPECT_FALSE(Haptics().IsPlaying());
    // The 300 ms vibration had run out during the 30 frames, so starting HeavyImpact stopped
    // nothing. Only the explicit Stop raises the count from 1 to 2.
    EXPECT_EQ(Rec().StopCount(), 2);
}

TEST_F(HapticsTest, BadArgumentsThrowAndEmptyVibrationsPlayNothing) {
    struct Case { int ms, amplitude; const char* param; };
    // The cases go past both ends of each range, and the error must name the parameter at fault.
    for (const Case& c : {Case{-1, 10, "milliseconds"}, Case{10001, 10, "milliseconds"}, Case{10, 256, "amplitude"}, Case{10, -1, "amplitude"}}) {
        try {
            Haptics().Vibrate(c.ms, c.amplitude);
            ADD_FAILURE() << c.ms << " ms at " << c.amplitude << " accepted";
        } catch (const ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ParamName(), c.param);
        }
    }
    // The kinds are numbered 0 to 7, so 8 and -1 are the nearest values outside.
    EXPECT_THROW(Haptics().PlayHaptic(static_cast<HapticKind>(8)), ArgumentOutOfRangeError);
    EXPECT_THROW(Haptics().PlayHaptic(static_cast<HapticKind>(-1)), ArgumentOutOfRangeError);
    // Arguments are checked before anything is recorded, so a refused call leaves no request
    // behind.
    EXPECT_TRUE(Rec().Requests().empty());

    // Zero length and zero amplitude are valid input: the request is recorded, but no rumble
    // starts.
    Haptics().Vibrate(0, 200);
    Haptics().Vibrate(50, 0);
    EXPECT_EQ(Rec().Requests().size(), 2u);
    EXPECT_TRUE(Rec().Rumbles().empty());
    EXPECT_FALSE(Haptics().IsPlaying());
}

// Pins the order as well as the names: the values must run from 0 to 7 without gaps, so inserting
// or moving a kind fails here.
TEST_F(HapticsTest, KindsCarryTheirNamesAndNumbers) {
    const std::pair<HapticKind, const char*> expected[] = {
        {HapticKind::Selection, "Selection"},     {HapticKind::Success, "Success"},         {HapticKind::Warning, "Warning"},
        {HapticKind::Failure, "Failure"},         {HapticKind::LightImpact, "LightImpact"}, {HapticKind::MediumImpact, "MediumImpact"},
        {HapticKind::HeavyImpact, "HeavyImpact"}, {HapticKind::None, "None"},
    };
    ASSERT_EQ(EnumValues<HapticKind>().size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(static_cast<int>(EnumValues<HapticKind>()[i]), i);
        EXPECT_EQ(EnumName(expected[i].first), expected[i].second);
    }
}

// The outcome depends on the machine, so both are accepted: SDL in use without a warning, or a
// refusal with exactly one.
TEST_F(HapticsTest, SdlBackendCopesWithoutRumbleDevices) {
    const bool sdl = Haptics().UseDevice();
    if (sdl) {
        EXPECT_EQ(Haptics().Backend().Name(), "sdl");
        EXPECT_EQ(Logged().Count(LogLevel::Warning), 0);
    } else {
        EXPECT_EQ(Logged().Count(LogLevel::Warning), 1);
    }
    // Whatever was found, requests are safe and consistent with the reported support.
    EXPECT_EQ(Haptics().PlayHaptic(HapticKind::MediumImpact), Haptics().SupportsHaptics());
    Haptics().Vibrate(20, 100);
    Frames(5);
    Haptics().Stop();
    // Passing null brings the recording backend back, as the next check confirms.
    Haptics().UseBackend(nullptr);
    EXPECT_NE(Haptics().Recording(), nullptr);
}

// Each case needs a runtime of its own, and only one may exist at a time: no fixture runtime here.
TEST(HapticsBackendChoiceTest, TheRuntimeOptionsChooseTheBackendWhenTheServiceIsCreated) {
    struct Case {
        const char* name;
        DeviceMode devices;
        bool deviceHaptics;
        std::string_view backend;
    };
    const Case cases[] = {
        {"headless records even when device haptics are asked for", DeviceMode::Headless, true, "recording"},
        {"offscreen uses SDL", DeviceMode::Offscreen, true, "sdl"},
        {"a window uses SDL", DeviceMode::Window, true, "sdl"},
        {"a window with device haptics turned off records", DeviceMode::Window, false, "recording"},
    };
    // Spans all the cases, so a warning logged while any one backend was chosen shows in the count
    // at the end.
    ScopedLogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuntimeOptions options;
        options.devices = c.devices;
        options.deviceHaptics = c.deviceHaptics;
        // Declared inside the loop, so each runtime is destroyed before the next one is created.
        Runtime runtime(options);
        EXPECT_EQ(runtime.Service<HapticsService>().Backend().Name(), c.backend);
    }
    EXPECT_EQ(log->Count(LogLevel::Warning), 0);
}

}  // namespace
