// Frame-stepped routines: the timing of each CorCol routine under the runner, time scale 0, and the
// runner's lifetime rules.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/time.h"
#include "framework/utilities/animation_curve.h"
#include "framework/utilities/cor_col.h"
#include "framework/utilities/routine_runner.h"
#include "tests/support/engine_test.h"

using namespace Trevalo::Utilities;
using Engine::Time;

namespace {

// Frames of 0.25 s keep every sum of progress exact in binary floating point.
constexpr float kQuarter = 0.25f;

class Owner : public Engine::Behaviour {};

// Gives routine tests an owner component and a way to advance frames. StartRoutine performs the
// first step during the call itself, and the runner performs the later ones, one per frame. A
// routine started and then followed by n frames has therefore taken up to n + 1 steps, which
// explains most of the expected counts.
class RoutineTest : public Testing::EngineTest {
protected:
    // The world owns the component; the pointer is valid until its scene object is destroyed.
    RoutineTest() { owner = World().CreateObject("Owner")->AddComponent<Owner>(); }
    /// Runs frames of 0.25 s; the starting frame is frame 0 of the log.
    void Quarters(int n) { Loop().StepFrames(n, kQuarter); }
    /// A callback that records the frame number it ran on.
    CorCol::Action Mark(std::vector<std::int64_t>& frames) {
        // The vector is captured by reference, so it must outlive the routine. The frame number is
        // read when the callback runs, not when it is made.
        return [&frames] { frames.push_back(Time::FrameCount()); };
    }
    Owner* owner = nullptr;
};

TEST_F(RoutineTest, LerpValueReportsUpToMaxThenCompletesOneFrameLater) {
    Quarters(1);  // a previous frame, so that the start step sees a frame duration
    std::vector<float> values;
    std::vector<std::int64_t> done;
    // Progress grows by 0.25 per step over a duration of 1, so the value is 10 + 10 * 0.25 = 12.5
    // at the start, then 15, 17.5 and 20 on frames 2 to 4.
    StartRoutine(*owner, CorCol::LerpValue(1, [&](float v) { values.push_back(v); }, 10, 20, Mark(done)));
    EXPECT_EQ(values, std::vector<float>{12.5f});  // the start step already includes one frame
    Quarters(3);
    EXPECT_EQ(values, (std::vector<float>{12.5f, 15, 17.5f, 20}));
    EXPECT_TRUE(done.empty());
    Quarters(1);
    // The maximum was reported on frame 4; completion follows on frame 5 without a further value.
    EXPECT_EQ(done, std::vector<std::int64_t>{5});
    EXPECT_EQ(values.size(), 4u);
    EXPECT_EQ(RoutineRunner::Current().RunningCount(), 0u);
}

TEST_F(RoutineTest, LerpValueEndsOnExactlyMaxWhenProgressOvershoots) {
    std::vector<float> values;
    StartRoutine(*owner, CorCol::LerpValue(0.7f, [&](float v) { values.push_back(v); }, 0.1f, 0.7f));
    // Sixty frames make one second, enough for 0.7 s. Sums of 1/60 are not exact in binary, so the
    // last value has to be set to the maximum rather than computed from progress.
    Loop().StepFrames(60, 1.0f / 60.0f);
    EXPECT_EQ(RoutineRunner::Current().RunningCount(), 0u);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 0.7f);
    EXPECT_EQ(values.front(), 0.1f);  // started before any frame: the first frame duration is 0
}

TEST_F(RoutineTest, LerpValue01ReportsRawProgressAndPingPongRisesAndFalls) {
    Quarters(1);
    std::vector<float> raw, curved, pingPong;
    int pingPongDone = 0;
    // Steps of 0.25 over 0.6 give about 0.417, 0.833 and 1.25; the third passes 1 and ends the
    // routine.
    StartRoutine(*owner, CorCol::LerpValue01(0.6f, [&](float v) { raw.push_back(v); }));
    // Progress is the time looked up on the curve: 0.25 on the line from (0, 0) to (1, 2) gives
    // 0.5. The key at time 2 is not reached.
    StartRoutine(*owner, CorCol::LerpValue01(1, AnimationCurve{{0, 0}, {1, 2}, {2, 2}}, [&](float v) { curved.push_back(v); }));
    // The duration covers the way up and down: 2 s make eight quarters, four rising to 1 and four
    // falling to 0.
    StartRoutine(*owner, CorCol::LerpValuePingPong(2, [&](float v) { pingPong.push_back(v); }, [&] { ++pingPongDone; }));
    Quarters(10);
    // Not clamped: the last report lies beyond 1.
    ASSERT_EQ(raw.size(), 3u);
    EXPECT_GT(raw.back(), 1.0f);
    EXPECT_FLOAT_EQ(raw.back(), 0.75f / 0.6f);
    EXPECT_EQ(curved, (std::vector<float>{0.5f, 1, 1.5f, 2}));
    EXPECT_EQ(pingPong, (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}));
    EXPECT_EQ(pingPongDone, 1);
}

TEST_F(RoutineTest, PingPongThroughACurve) {
    Quarters(1);
    std::vector<float> values;
    // A plain lambda can serve as the curve. With a duration of 1 each quarter moves progress by
    // 0.5, so it goes 0.5, 1, 0.5, 0, and the curve multiplies that by 10.
    StartRoutine(*owner, CorCol::LerpValuePingPong(1, [](float v) { return v * 10; }, [&](float v) { values.push_back(v); }));
    Quarters(5);
    EXPECT_EQ(values, (std::vector<float>{5, 10, 5, 0}));
}

TEST_F(RoutineTest, DelaysRunOnTheFirstStepAtWhichTheTimeHasPassed) {
    Quarters(1);
    std::vector<std::int64_t> oneSecond, zero, byFrame;
    StartRoutine(*owner, CorCol::DelayAction(1, Mark(oneSecond)));
    // A delay of zero still waits for the next step, so the action runs on frame 2 and not within
    // the start on frame 1.
    StartRoutine(*owner, CorCol::DelayAction(0, Mark(zero)));
    StartRoutine(*owner, CorCol::DelayByFrame(Mark(byFrame)));
    Quarters(6);
    EXPECT_EQ(oneSecond, std::vector<std::int64_t>{5});  // 4 quarters accumulated by frame 4
    EXPECT_EQ(zero, std::vector<std::int64_t>{2});
    EXPECT_EQ(byFrame, std::vector<std::int64_t>{2});
}

struct RepeatCase {
    const char* name;
    int times;
    std::vector<std::int64_t> actionFrames;
    std::vector<std::int64_t> completeFrames;
};

class RepeatCountTest : public RoutineTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatCountTest, CallsTheActionOncePerCycleThenCompletes) {
    Quarters(1);
    std::vector<std::int64_t> actions, completes;
    // Cycle of 0.5 s = 2 frames; the start step is frame 1.
    StartRoutine(*owner, CorCol::RepeatAction(GetParam().times, 0.5f, Mark(actions), Mark(completes)));
    Quarters(12);
    EXPECT_EQ(actions, GetParam().actionFrames);
    EXPECT_EQ(completes, GetParam().completeFrames);
}

// Completion comes on the same frame as the last action. With zero or negative counts there is no
// action, and completion is called within the start step on frame 1.
INSTANTIATE_TEST_SUITE_P(Cases, RepeatCountTest,
                         ::testing::Values(RepeatCase{"Three", 3, {3, 5, 7}, {7}}, RepeatCase{"One", 1, {3}, {3}},
                                           RepeatCase{"Zero", 0, {}, {1}}, RepeatCase{"Negative", -2, {}, {1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, EndlessRepetitions) {
    Quarters(1);
    std::vector<std::int64_t> cyclic, everyFrame;
    StartRoutine(*owner, CorCol::RepeatAction(0.5f, Mark(cyclic)));
    StartRoutine(*owner, CorCol::RepeatAction(Mark(everyFrame)));
    Quarters(6);
    // Unlike the counted form, which waits one cycle before its first action, this one acts in the
    // start step.
    EXPECT_EQ(cyclic, (std::vector<std::int64_t>{1, 3, 5, 7}));  // at once, then once per cycle
    EXPECT_EQ(everyFrame, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7}));
    // Neither routine ends by itself, so both are still counted for this owner.
    EXPECT_EQ(RoutineRunner::Current().RunningCount(owner), 2u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesAllButFrameCountedRoutines) {
    Time::SetTimeScale(0);
    Quarters(1);  // a frame of zero scaled duration, so that the start steps see no time either
    int delay = 0, lerpDone = 0, repeatCount = 0, repeatCountDone = 0, cyclic = 0, byFrame = 0, everyFrame = 0;
    std::vector<float> lerp, pingPong;
    StartRoutine(*owner, CorCol::DelayAction(0.5f, [&] { ++delay; }));
    StartRoutine(*owner, CorCol::LerpValue(1, [&](float v) { lerp.push_back(v); }, 3, 4, [&] { ++lerpDone; }));
    StartRoutine(*owner, CorCol::LerpValuePingPong(1, [&](float v) { pingPong.push_back(v); }));
    StartRoutine(*owner, CorCol::RepeatAction(2, 0.5f, [&] { ++repeatCount; }, [&] { ++repeatCountDone; }));
    StartRoutine(*owner, CorCol::RepeatAction(0.5f, [&] { ++cyclic; }));
    StartRoutine(*owner, CorCol::DelayByFrame([&] { ++byFrame; }));
    StartRoutine(*owner, CorCol::RepeatAction([&] { ++everyFrame; }));
    Quarters(20);
    EXPECT_EQ(delay, 0);
    EXPECT_EQ(lerpDone, 0);
    // One report from the start step and one from each of the 20 frames, with the value held at
    // the minimum.
    EXPECT_EQ(lerp, std::vector<float>(21, 3.0f));
    EXPECT_EQ(pingPong, std::vector<float>(21, 0.0f));
    EXPECT_EQ(repeatCount, 0);
    EXPECT_EQ(repeatCountDone, 0);
    EXPECT_EQ(cyclic, 1);  // only the immediate call at start
    EXPECT_EQ(byFrame, 1);
    EXPECT_EQ(everyFrame, 21);

    Time::SetTimeScale(1);
    // Four quarters at scale 1 are one second: the 0.5 s delay has run, and the lerp reaches its
    // maximum on the last of these frames.
    Quarters(4);
    EXPECT_EQ(delay, 1);
    EXPECT_EQ(lerp.back(), 4.0f);
}

TEST_F(RoutineTest, NegativeDurationsNeverComplete) {
    Quarters(1);
    int done = 0;
    StartRoutine(*owner, CorCol::DelayAction(-1, [&] { ++done; }));
    StartRoutine(*owner, CorCol::LerpValue(-1, [](float) {}, 0, 1, [&] { ++done; }));
    // Ten seconds of game time pass, and both routines are still registered with the runner.
    Quarters(40);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(RoutineRunner::Current().RunningCount(), 2u);
}

TEST_F(RoutineTest, MissingValueCallbacksAndCurvesAreRejected) {
    // Returns the name of the rejected parameter, or "none" if nothing was thrown. The routines
    // made here are not started, so the check has to happen when CorCol builds them, not on their
    // first step.
    auto param = [](auto make) {
        try {
            make();
        } catch (const Engine::ArgumentNullError& e) {
            return e.ParamName();
        }
        return std::string("none");
    };
    EXPECT_EQ(param([] { CorCol::LerpValue(1, nullptr, 0, 1); }), "valueUpdate");
    EXPECT_EQ(param([] { CorCol::LerpValue01(1, nullptr); }), "valueUpdate");
    EXPECT_EQ(param([] { CorCol::LerpValue01(1, CorCol::Curve{}, [](float) {}); }), "curve");
    EXPECT_EQ(param([] { CorCol::LerpValuePingPong(1, nullptr); }), "valueUpdate");
    EXPECT_EQ(param([] { CorCol::LerpValuePingPong(1, CorCol::Curve{}, [](float) {}); }), "curve");
    // Empty actions are allowed and simply skipped.
    EXPECT_EQ(param([] { CorCol::DelayAction(1, nullptr); }), "none");
    EXPECT_EQ(param([] { CorCol::RepeatAction(2, 1, nullptr, nullptr); }), "none");
}

TEST_F(RoutineTest, StoppingOrDestroyingTheOwnerEndsRoutinesWithoutCompletion) {
    Quarters(1);
    int stoppedDone = 0, destroyedDone = 0, otherSteps = 0;
    RoutineHandle stopped = StartRoutine(*owner, CorCol::DelayAction(1, [&] { ++stoppedDone; }));
    // Sits on an object of its own, so destroying that object leaves the routines of owner alone.
    auto* doomed = World().CreateObject("Doomed")->AddComponent<Owner>();
    StartRoutine(*doomed, CorCol::LerpValue(1, [](float) {}, 0, 1, [&] { ++destroyedDone; }));
    StartRoutine(*owner, CorCol::RepeatAction([&] { ++otherSteps; }));
    EXPECT_TRUE(RoutineRunner::Current().IsRunning(stopped));

    StopRoutine(stopped);
    World().Destroy(&doomed->GetSceneObject());
    Quarters(8);
    EXPECT_FALSE(RoutineRunner::Current().IsRunning(stopped));
    EXPECT_EQ(stoppedDone, 0);
    EXPECT_EQ(destroyedDone, 0);
    // One step at the start and eight frames.
    EXPECT_EQ(otherSteps, 9);  // the owner's other routine goes on
    EXPECT_EQ(RoutineRunner::Current().RunningCount(), 1u);

    StopAllRoutines(*owner);
    Quarters(1);
    // The extra frame would have raised the count to 10 if the routine were still running.
    EXPECT_EQ(otherSteps, 9);
    EXPECT_EQ(RoutineRunner::Current().RunningCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheOwnerDoesNotPauseItsRoutines) {
    int steps = 0;
    StartRoutine(*owner, CorCol::RepeatAction([&] { ++steps; }));
    owner->SetEnabled(false);
    owner->GetSceneObject().SetActive(false);
    Quarters(3);
    // The start step and three frames, although the component is disabled and its object inactive.
    EXPECT_EQ(steps, 4);
}

TEST_F(RoutineTest, RoutinesStartedOrStoppedFromInsideAStepTakeEffectSafely) {
    std::vector<std::int64_t> inner;
    // Declared before the start and captured by reference: the first step runs inside
    // StartRoutine, before the handle is assigned. The callback therefore uses it from the second
    // step on, when it holds the routine's own handle.
    RoutineHandle self;
    int selfSteps = 0;
    StartRoutine(*owner, CorCol::DelayByFrame([&] { StartRoutine(*owner, CorCol::RepeatAction(Mark(inner))); }));
    self = StartRoutine(*owner, CorCol::RepeatAction([&] {
        if (++selfSteps == 2) StopRoutine(self);
    }));
    Quarters(3);
    // Started during frame 1's update: its first step runs inside the start, the next one a frame later.
    EXPECT_EQ(inner, (std::vector<std::int64_t>{1, 2, 3}));
    // Three frames ran, but stopping itself in the second step kept the routine from a third.
    EXPECT_EQ(selfSteps, 2);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyItsRoutineAndIsLogged) {
    int steps = 0, survivor = 0;
    StartRoutine(*owner, CorCol::RepeatAction([&] {
        // Thrown on the second step, which the runner executes on frame 1, so the exception passes
        // through the runner and not through StartRoutine.
        if (++steps == 2) throw Engine::InvalidOperationError("boom");
    }));
    StartRoutine(*owner, CorCol::RepeatAction([&] { ++survivor; }));
    Quarters(3);
    EXPECT_EQ(steps, 2);
    // The start step and three frames: the routine after the failing one is still stepped on the
    // frame of the exception.
    EXPECT_EQ(survivor, 4);
    EXPECT_EQ(Logged().Texts(Engine::LogLevel::Error),
              std::vector<std::string>{"[RoutineRunner]: Unhandled exception in a routine of Owner: boom"});
    ASSERT_EQ(Logged().Entries().size(), 1u);
    // The log entry refers to the owner's scene object, which links the message to its source.
    EXPECT_EQ(Logged().Entries()[0].contextId, owner->GetSceneObject().InstanceId());
}

TEST_F(RoutineTest, ANullOrDestroyedOwnerIsRejected) {
    EXPECT_THROW(RoutineRunner::Current().Start(nullptr, CorCol::RepeatAction(nullptr)), Engine::ArgumentNullError);
    Engine::Handle<Owner> gone(owner);
    // Immediate destruction clears the handle at once, without waiting for a frame, so it can be
    // tested on the next line.
    World().DestroyImmediate(&owner->GetSceneObject());
    ASSERT_FALSE(gone);
    // The handle yields null for a destroyed component, so this takes the same path as a null
    // owner.
    EXPECT_THROW(RoutineRunner::Current().Start(gone.Get(), CorCol::RepeatAction(nullptr)), Engine::ArgumentNullError);
}

TEST(AnimationCurveTest, InterpolatesLinearlyAndHoldsItsEnds) {
    AnimationCurve curve;
    // A curve without keys evaluates to 0.
    EXPECT_EQ(curve.Evaluate(0.5f), 0.0f);
    curve.AddKey(1, 10);
    // A single key gives its value at other times too.
    EXPECT_EQ(curve.Evaluate(-3), 10.0f);
    curve.AddKey(0, 0);
    curve.AddKey(2, 0);
    // The key at time 0 was added after the one at time 1, so AddKey has to keep the keys ordered
    // by time.
    EXPECT_EQ(curve.keys.front().time, 0.0f);
    EXPECT_EQ(curve(0.25f), 2.5f);
    // Halfway down from (1, 10) to (2, 0) gives 5; times before the first or after the last key
    // take that key's value.
    EXPECT_EQ(curve(1.5f), 5.0f);
    EXPECT_EQ(curve(-1), 0.0f);
    EXPECT_EQ(curve(9), 0.0f);
    EXPECT_EQ(AnimationCurve::Linear01()(0.75f), 0.75f);
}

}  // namespace
