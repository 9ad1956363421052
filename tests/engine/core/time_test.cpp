// The deterministic clock: game time under time scales, real time unscaled, fixed steps per frame.
#include <gtest/gtest.h>

#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

// Runs known numbers of frames and compares the clock totals and callback counts with worked-out
// values. A default frame lasts 1/60 s, and the time scale changes game time but not real time.
// StepCounter shows how frame time is turned into fixed physics steps. Two tests at the end cover
// the seeded random generator and log capture.
class TimeTest : public Testing::EngineTest {};

struct ScaleCase {
    float scale;
    double expectedGame;
};

class TimeScaleTest : public Testing::EngineTest, public ::testing::WithParamInterface<ScaleCase> {};

// At scale 1.5 a frame is worth 0.025 s of game time, so 60 frames give 1.5 s of it in one real
// second.
TEST_P(TimeScaleTest, GameClockFollowsTheScaleWhileRealTimeRuns) {
    Time::SetTimeScale(GetParam().scale);
    Frames(60);
    EXPECT_NEAR(Time::GameTime(), GetParam().expectedGame, 1e-4);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0, 1e-4);
    EXPECT_EQ(Time::FrameCount(), 60);
    EXPECT_NEAR(Time::DeltaTime(), GetParam().scale / 60.0f, 1e-6);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0f / 60.0f, 1e-6);
}

// The scale is multiplied by ten because a test name cannot contain a dot: 1.5 becomes x15.
INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTest,
                         ::testing::Values(ScaleCase{0.0f, 0.0}, ScaleCase{1.0f, 1.0}, ScaleCase{1.5f, 1.5}, ScaleCase{2.0f, 2.0}),
                         [](const auto& info) { return "x" + std::to_string(int(info.param.scale * 10)); });

TEST_F(TimeTest, InvalidTimeScaleIsRejected) {
    EXPECT_THROW(Time::SetTimeScale(-1), ArgumentOutOfRangeError);
    // NaN compares false with everything, so a check for negative values alone would let it
    // through.
    EXPECT_THROW(Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN()), ArgumentOutOfRangeError);
}

class StepCounter : public Behaviour {
public:
    int steps = 0;
    int frames = 0;

protected:
    void EachPhysicsStep() override { ++steps; }
    void EachFrame() override { ++frames; }
};

struct StepCase {
    float frameDelta;
    int frames;
    int expectedSteps;
};

class FixedStepTest : public Testing::EngineTest, public ::testing::WithParamInterface<StepCase> {};

// Frame time collects until it holds a full step of 0.02 s. Two frames of 0.05 s make 0.10 s and 5
// steps; losing the remainder of the first frame would give 4.
TEST_P(FixedStepTest, PhysicsStepsFollowTheAccumulator) {
    auto* c = World().CreateObject("C")->AddComponent<StepCounter>();
    Loop().StepFrames(GetParam().frames, GetParam().frameDelta);
    EXPECT_EQ(c->steps, GetParam().expectedSteps);
    EXPECT_EQ(c->frames, GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(Deltas, FixedStepTest,
                         ::testing::Values(StepCase{0.01f, 1, 0},   // below the step: none yet
                                           StepCase{0.01f, 2, 1},   // two short frames make one
                                           StepCase{0.02f, 1, 1},   // exactly one step
                                           StepCase{0.02f, 50, 50},
                                           StepCase{0.05f, 1, 2},   // above: two, remainder kept
                                           StepCase{0.05f, 2, 5}),
                         [](const auto& info) {
                             return std::to_string(int(info.param.frameDelta * 1000)) + "ms_x" + std::to_string(info.param.frames);
                         });

// At scale 0 no game time collects, so no step falls due, but EachFrame still runs in all 30
// frames.
TEST_F(TimeTest, PausedClockRunsNoPhysicsSteps) {
    auto* c = World().CreateObject("C")->AddComponent<StepCounter>();
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(c->steps, 0);
    EXPECT_EQ(c->frames, 30);
}

TEST_F(TimeTest, StepSecondsCoversTheRequestedRealTime) {
    Seconds(30.0f);
    EXPECT_EQ(Time::FrameCount(), 1800);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 30.0, 1e-3);
}

TEST(RandomTest, SeededSequencesRepeatAndStayInRange) {
    RandomGenerator a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(0, 10);
        EXPECT_EQ(x, b.Range(0, 10));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 10);
        float f = a.Range(6.0f, 8.0f);
        // The result is dropped, but b must make the same draws as a or the two sequences fall out
        // of step.
        b.Range(6.0f, 8.0f);
        EXPECT_GE(f, 6.0f);
        EXPECT_LE(f, 8.0f);
        Vec2 p = a.InsideUnitCircle();
        b.InsideUnitCircle();
        EXPECT_LE(p.SqrLength(), 1.0f);
    }
    // An empty integer range gives its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(LogTest, CaptureSeesExactLinesAndTheSwitchSilencesAll) {
    ScopedLogCapture cap;
    Log::Info("<b>[X]:</b> hello");
    Log::Warning("w");
    Log::SetEnabled(false);
    Log::Error("hidden");
    // Turned back on before the capture is read, so that logging does not stay off for later
    // tests.
    Log::SetEnabled(true);
    EXPECT_EQ(cap->AllTexts(), (std::vector<std::string>{"<b>[X]:</b> hello", "w"}));
    EXPECT_EQ(Log::StripTags("<b>[X]:</b> <color=red><b>3</b></color>"), "[X]: 3");
}

}  // namespace
