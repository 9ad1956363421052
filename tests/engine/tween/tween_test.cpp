// Tweens: end values, easing reference values, delays, kill, real time, speed-based rotation,
// loops, and tweens whose target is destroyed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/tweens.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

// Checks the easing curves as plain functions first, then runs tweens through the engine's frame
// loop. Tests create a tween, advance by frames of 1/60 s and compare the value its setter or
// target received with one derived from duration, ease, delay and loops. The returned handle tells
// whether the tween is still playing or active, and the current runner's count shows that ended
// tweens have left it. Values that a tween ends on are compared exactly, those on the way with a
// tolerance.
TEST(EasingTest, MidpointsMatchTheStandardCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const float pi = 3.14159265f;
    // In-out curves are sampled at 0.25 or 0.75, because at 0.5 they all give 0.5 and could not be
    // told apart. For example, InOutCubic at 0.75 is 1 - 4 * 0.25^3 = 0.9375. The in and out forms
    // mirror each other: OutBounce gives 0.765625 at the midpoint, so InBounce gives 1 - 0.765625
    // = 0.234375. Back and elastic leave the 0 to 1 range.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1 - std::cos(pi / 4)},
        {Ease::OutSine, 0.5f, std::sin(pi / 4)},
        {Ease::InOutSine, 0.25f, 0.5f * (1 - std::cos(pi / 4))},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {Ease::OutBack, 0.5f, 1 + 0.25f * (2.70158f * -0.5f + 1.70158f)},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
    };
    for (const auto& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f) << EnumName(c.ease) << " at " << c.t;
}

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : EnumValues<Ease>()) {
        EXPECT_EQ(Evaluate(e, 0), 0.0f) << EnumName(e);
        EXPECT_EQ(Evaluate(e, 1), 1.0f) << EnumName(e);
        // Progress past the end is clamped, so a frame that overshoots the duration still yields
        // exactly 1.
        EXPECT_EQ(Evaluate(e, 2), 1.0f) << EnumName(e);
    }
    // Pins the number of enumerators; adding an ease means changing this count.
    EXPECT_EQ(EnumValues<Ease>().size(), 31u);
    EXPECT_EQ(EnumName(Ease::InCubic), "InCubic");
}

class TweenTest : public Testing::EngineTest {
protected:
    // The world's object holds the transform, so the pointer is good only while that object
    // exists.
    Transform* MakeTransform() { return &World().CreateObject("T")->GetTransform(); }
};

// The comparisons are exact on purpose: start + (end - start) * 1 can miss the end value by a
// rounding error, so the end value has to arrive unchanged.
TEST_F(TweenTest, EveryValueTypeEndsExactlyOnItsEndValue) {
    Transform* t = MakeTransform();
    float f = 0.1f;
    Color c = Color::Black();
    const Quat target = Quat::Euler(10, 73, 5);
    int completed = 0;
    for (Ease e : {Ease::Linear, Ease::OutBack, Ease::InOutElastic, Ease::OutBounce}) {
        // Each round starts away from the end values; otherwise the later eases would begin where
        // the first one finished and prove nothing.
        t->SetLocalPosition({1, 2, 3});
        t->SetLocalScale({1, 1, 1});
        t->SetRotation(Quat::Identity());
        Tweens::To<float>(t, [&] { return f; }, [&](const float& v) { f = v; }, 0.7f, 0.5f).SetEase(e).OnComplete([&] { ++completed; });
        Tweens::To<Color>(t, [&] { return c; }, [&](const Color& v) { c = v; }, Color{0.3f, 0.6f, 0.9f, 0.5f}, 0.5f).SetEase(e);
        Tweens::MoveLocal(t, {-4.3f, 0.1f, 7.7f}, 0.5f).SetEase(e);
        // Ends after 15 of the 30 frames, so the scale must also hold its end value while the
        // other tweens go on.
        Tweens::ScaleLocal(t, {0.2f, 0.3f, 0.4f}, 0.25f).SetEase(e);
        Tweens::Rotate(t, target, 0.5f).SetEase(e);
        Seconds(0.5f);
        EXPECT_EQ(f, 0.7f) << EnumName(e);
        EXPECT_EQ(c, (Color{0.3f, 0.6f, 0.9f, 0.5f})) << EnumName(e);
        EXPECT_EQ(t->LocalPosition(), (Vec3{-4.3f, 0.1f, 7.7f})) << EnumName(e);
        EXPECT_EQ(t->LocalScale(), (Vec3{0.2f, 0.3f, 0.4f})) << EnumName(e);
        // Rotations are compared by the angle between them, as equal rotations can have different
        // quaternion components.
        EXPECT_LT(Quat::Angle(t->Rotation(), target), 0.01f) << EnumName(e);
        f = 0.1f;
        c = Color::Black();
    }
    EXPECT_EQ(completed, 4);
    EXPECT_EQ(TweenRunner::Current().ActiveCount(), 0u);
}

TEST_F(TweenTest, ProgressFollowsElapsedTimeAndTheEase) {
    float v = 0;
    Tween tw = Tweens::Value(nullptr, 0, 10, 1, [&](float x) { v = x; }).SetEase(Ease::InQuad);
    Frames(30);  // half-way
    // Half-way, InQuad gives 0.5 * 0.5 = 0.25, and 0.25 of the way from 0 to 10 is 2.5.
    EXPECT_NEAR(v, 2.5f, 1e-3f);
    EXPECT_TRUE(tw.IsPlaying());
    Frames(30);
    EXPECT_EQ(v, 10.0f);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, AZeroDurationTweenCompletesOnItsFirstUpdate) {
    Transform* t = MakeTransform();
    int completed = 0;
    Tweens::MoveLocal(t, {5, 5, 5}, 0).OnComplete([&] { ++completed; });
    EXPECT_EQ(t->LocalPosition(), Vec3::Zero());  // nothing happens before the tween stage
    Frames(1);
    EXPECT_EQ(t->LocalPosition(), (Vec3{5, 5, 5}));
    // The extra frame shows that the completion is not reported a second time.
    Frames(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ADelayedTweenReadsItsStartValueWhenItStarts) {
    Transform* t = MakeTransform();
    t->SetLocalScale(Vec3::Zero());
    Tween tw = Tweens::ScaleLocal(t, {1, 1, 1}, 0.25f).SetDelay(0.25f).SetEase(Ease::Linear);
    Frames(10);
    EXPECT_EQ(t->LocalScale(), Vec3::Zero());
    t->SetLocalScale({0.5f, 0.5f, 0.5f});  // changed by someone else during the delay
    Frames(5 + 12);                        // 0.2 s into the tween (after 15 frames of delay)
    // The start value is read after the delay: 0.5 + 0.5 * 0.8 = 0.9. Had it been read at
    // creation, the scale would be 0.8 here.
    EXPECT_NEAR(t->LocalScale().x, 0.5f + 0.5f * (0.2f / 0.25f), 2e-3f);
    // The reported duration includes the delay: 0.25 + 0.25.
    EXPECT_FLOAT_EQ(tw.Duration(), 0.5f);
}

TEST_F(TweenTest, KillMidwayStopsWithoutCallbacksAndKillCompleteJumpsToTheEnd) {
    Transform* t = MakeTransform();
    std::vector<std::string> log;
    Tween a = Tweens::MoveLocal(t, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { log.push_back("a done"); });
    Frames(30);
    a.Kill();
    const Vec3 stopped = t->LocalPosition();
    EXPECT_NEAR(stopped.x, 5, 1e-3f);
    // Runs past the tween's 1 s length, so a late completion would still reach the log and fail
    // the check on it below.
    Frames(60);
    EXPECT_EQ(t->LocalPosition(), stopped);
    EXPECT_FALSE(a.IsActive());

    Tween b = Tweens::MoveLocalY(t, 3, 1).OnComplete([&] { log.push_back("b done"); });
    Frames(10);
    b.Kill(true);
    EXPECT_EQ(t->LocalPosition().y, 3.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"b done"}));
    Tween().Kill();  // an empty handle: nothing to do
    // Setters need a tween to act on, so unlike Kill they throw on an empty handle.
    EXPECT_THROW(Tween().SetDelay(1), NullReferenceError);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsWithoutCallbacks) {
    SceneObject* o = World().CreateObject("Target");
    int updates = 0, completes = 0;
    Tween tw = Tweens::MoveLocal(&o->GetTransform(), {1, 1, 1}, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    Frames(10);
    World().Destroy(o);
    Frames(1);  // destroyed at the end of this frame: the tween still ran in it
    // Taken after the frame in which the object goes away, since updates up to then are
    // legitimate. The 120 frames that follow are twice the tween's length, so both a stray update
    // and a late completion would be caught.
    const int seen = updates;
    Frames(120);
    EXPECT_EQ(updates, seen);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(TweenRunner::Current().ActiveCount(), 0u);
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheGameIsPaused) {
    float game = 0, real = 0;
    Tweens::Value(nullptr, 0, 1, 0.2f, [&](float v) { game = v; });
    Tweens::Value(nullptr, 0, 1, 0.2f, [&](float v) { real = v; }).SetRealtime();
    Time::SetTimeScale(0);
    // Seconds advances unscaled time: at scale 0 the real-time tween finishes while the other one
    // stays at its start.
    Seconds(0.2f);
    EXPECT_EQ(real, 1.0f);
    EXPECT_EQ(game, 0.0f);
    Time::SetTimeScale(2);
    // At scale 2, 0.1 s of real time is 0.2 s of game time, just the length of the tween that was
    // held back.
    Seconds(0.1f);
    EXPECT_EQ(game, 1.0f);
}

TEST_F(TweenTest, SpeedBasedRotationTakesAngleOverSpeed) {
    Transform* t = MakeTransform();
    const Quat target = Quat::Euler(0, 90, 0);
    bool done = false;
    Tween tw = Tweens::RotateAtSpeed(t, target, 180).OnComplete([&] { done = true; });
    // One frame short of the 30 that the turn needs, which pins the computed duration from below.
    Frames(29);
    EXPECT_FALSE(done);
    EXPECT_TRUE(tw.IsPlaying());
    Frames(1);  // 90 degrees at 180 degrees per second: 0.5 s
    EXPECT_TRUE(done);
    EXPECT_EQ(t->Rotation(), target.Normalized());
    // The duration is angle divided by speed, so a speed of zero has no finite result.
    EXPECT_THROW(Tweens::RotateAtSpeed(t, target, 0), ArgumentOutOfRangeError);
}

TEST_F(TweenTest, YoyoLoopsRunBackAndEndOnTheRightSide) {
    struct Case {
        int loops;
        LoopType type;
        float expectedEnd;
    };
    // One pass takes 30 frames. An even number of yoyo passes ends back at the start value and an
    // odd number at the end value, while a restart begins each pass at 0 and so ends on 10.
    const Case cases[] = {{2, LoopType::Yoyo, 0}, {3, LoopType::Yoyo, 10}, {2, LoopType::Restart, 10}};
    for (const auto& c : cases) {
        float v = -1;
        Tween tw = Tweens::Value(nullptr, 0, 10, 0.5f, [&](float x) { v = x; }).SetLoops(c.loops, c.type).SetEase(Ease::Linear);
        Frames(45);  // 1.5 loops
        // Both loop types meet at 5 here: the yoyo is half-way back from 10, the restart half-way
        // up from 0 again.
        EXPECT_NEAR(v, c.type == LoopType::Yoyo ? 5 : 5, 1e-3f);
        // Makes 105 frames in total, beyond the 90 that three passes take.
        Frames(60);
        EXPECT_EQ(v, c.expectedEnd) << c.loops;
        EXPECT_FALSE(tw.IsActive());
    }
    float v = 0;
    Tween forever = Tweens::Value(nullptr, 0, 1, 0.1f, [&](float x) { v = x; }).SetLoops(-1);
    // Fifty passes of 0.1 s; a loop count of -1 has no end.
    Seconds(5);
    EXPECT_TRUE(forever.IsActive());
    // The setter refers to the local v, so the endless tween has to stop before v goes out of
    // scope.
    forever.Kill();
}

TEST_F(TweenTest, KillTweensOfEndsEveryTweenOfOneTarget) {
    Transform* a = MakeTransform();
    Transform* b = MakeTransform();
    Tween ta1 = Tweens::MoveLocal(a, {1, 0, 0}, 1);
    Tween ta2 = Tweens::ScaleLocal(a, {2, 2, 2}, 1);
    Tween tb = Tweens::MoveLocal(b, {1, 0, 0}, 1);
    // Returns the number of tweens it ended, whatever property they drive; the tween on b is not
    // counted.
    EXPECT_EQ(Tweens::KillTweensOf(a), 2);
    EXPECT_FALSE(ta1.IsActive());
    EXPECT_FALSE(ta2.IsActive());
    EXPECT_TRUE(tb.IsActive());
}

TEST_F(TweenTest, BadArgumentsThrow) {
    Transform* t = MakeTransform();
    EXPECT_THROW(Tweens::MoveLocal(nullptr, {}, 1), ArgumentNullError);
    EXPECT_THROW(Tweens::MoveLocal(t, {}, -1), ArgumentOutOfRangeError);
    EXPECT_THROW(Tweens::MoveLocal(t, {}, 1).SetDelay(-1), ArgumentOutOfRangeError);
    // Zero passes is refused, although -1 is accepted as endless. Here and in the line above the
    // tween itself is valid and the setter throws.
    EXPECT_THROW(Tweens::MoveLocal(t, {}, 1).SetLoops(0), ArgumentOutOfRangeError);
    EXPECT_THROW(Tweens::To<float>(t, nullptr, [](const float&) {}, 1, 1), ArgumentNullError);
}

}  // namespace
