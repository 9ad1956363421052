// Animator clips driven by triggers and booleans, checked through the transform values after n frames.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animator.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

AnimatorClip MakeClip(std::string name, std::string parameter, AnimatorChannel channel, AnimatorCurve curve, float duration,
                      float amplitude, Vec3 axis = {}) {
    AnimatorClip c;
    c.name = std::move(name);
    c.parameter = std::move(parameter);
    c.channel = channel;
    c.curve = curve;
    c.duration = duration;
    c.amplitude = amplitude;
    c.axis = axis;
    return c;
}

class AnimatorTest : public Testing::EngineTest {
protected:
    AnimatorTest() {
        object = World().CreateObject("Bot");
        animator = object->AddComponent<Animator>();
    }
    Transform& T() { return object->GetTransform(); }
    // Angle in degrees of the rotation `q` about `axis`, assuming it is such a rotation.
    static float TurnAbout(const Quat& q, const Vec3& axis) {
        Vec3 v{q.x, q.y, q.z};
        float s = Vec3::Dot(v, axis.Normalized());
        return 2 * std::atan2(s, q.w) * kRad2Deg;
    }
    SceneObject* object;
    Animator* animator;
};

TEST_F(AnimatorTest, TriggerPlaysAScalePunchOnceAndReturnsToRest) {
    animator->Clips().push_back(MakeClip("punch", "Shoot", AnimatorChannel::Scale, AnimatorCurve::Punch, 0.5f, 0.2f));
    T().SetLocalScale({2, 2, 2});
    Frames(3);
    EXPECT_EQ(T().LocalScale(), (Vec3{2, 2, 2}));  // nothing plays without the trigger

    animator->SetTrigger("Shoot");
    // After n frames the punch is at sin(pi * n*dt / 0.5), scaling the rest pose.
    struct Row { int frames; float expected; };
    const Row rows[] = {{1, 1 + 0.2f * std::sin(kPi * kDt / 0.5f)}, {14, 1.2f}, {7, 1 + 0.2f * std::sin(kPi * 22 * kDt / 0.5f)}};
    for (const Row& r : rows) {
        Frames(r.frames);
        EXPECT_NEAR(T().LocalScale().x / 2, r.expected, 1e-4f) << "after " << r.frames << " more frames";
        EXPECT_FLOAT_EQ(T().LocalScale().x, T().LocalScale().y);
        EXPECT_TRUE(animator->IsClipPlaying("punch"));
    }
    Frames(8);  // 30 frames = 0.5 s: the cycle is over
    EXPECT_EQ(T().LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_FALSE(animator->IsClipPlaying("punch"));

    // The trigger was consumed: nothing plays again until it is set again; a new trigger restarts.
    Frames(10);
    EXPECT_EQ(T().LocalScale(), (Vec3{2, 2, 2}));
    animator->SetTrigger("Shoot");
    Frames(15);
    EXPECT_NEAR(T().LocalScale().x, 2.4f, 1e-4f);
    animator->SetTrigger("Shoot");  // restart mid-way: back to the start of the curve
    Frames(1);
    EXPECT_NEAR(T().LocalScale().x / 2, 1 + 0.2f * std::sin(kPi * kDt / 0.5f), 1e-4f);
}

TEST_F(AnimatorTest, BoolRepeatsABobWhileTrueAndFinishesTheCycleWhenFalse) {
    animator->Clips().push_back(MakeClip("bob", "Walking", AnimatorChannel::Move, AnimatorCurve::Wave, 0.5f, 0.1f));
    T().SetLocalPosition({3, 1, 0});
    animator->SetBool("Walking", true);
    EXPECT_TRUE(animator->GetBool("Walking"));
    EXPECT_FALSE(animator->GetBool("Running"));

    Frames(7);  // quarter cycle (7.5 frames) nearly: up
    EXPECT_NEAR(T().LocalPosition().y, 1 + 0.1f * std::sin(2 * kPi * 7 * kDt / 0.5f), 1e-4f);
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 3);
    Frames(30 + 15);  // one more full cycle and a half: the second half goes below the rest height
    EXPECT_NEAR(T().LocalPosition().y, 1 + 0.1f * std::sin(2 * kPi * 52 * kDt / 0.5f), 1e-4f);
    EXPECT_LT(T().LocalPosition().y, 1.0f);

    animator->SetBool("Walking", false);  // 52 frames in: the cycle ends at frame 60
    Frames(7);
    EXPECT_TRUE(animator->IsClipPlaying("bob"));
    EXPECT_NE(T().LocalPosition().y, 1.0f);
    Frames(1);
    EXPECT_FALSE(animator->IsClipPlaying("bob"));
    EXPECT_EQ(T().LocalPosition(), (Vec3{3, 1, 0}));
}

TEST_F(AnimatorTest, AClipFollowsItsBooleanThroughRenamesNewNamesAndAddedClips) {
    // The booleans a clip reads are looked up once and kept: each of these edits must still reach it.
    animator->Clips().push_back(MakeClip("bob", "Walking", AnimatorChannel::Move, AnimatorCurve::Wave, 0.5f, 0.1f, {0, 1, 0}));
    animator->SetBool("Walking", true);
    Frames(2);
    ASSERT_TRUE(animator->IsClipPlaying("bob"));

    animator->Clips()[0].parameter = "Running";  // a name not set yet: the clip ends its cycle and rests
    Frames(30);
    EXPECT_FALSE(animator->IsClipPlaying("bob"));
    animator->SetBool("Running", true);  // set for the first time after the clip missed it
    Frames(1);
    EXPECT_TRUE(animator->IsClipPlaying("bob"));

    animator->Clips().push_back(MakeClip("sway", "Walking", AnimatorChannel::Rotate, AnimatorCurve::Wave, 0.5f, 5, {0, 0, 1}));
    Frames(1);
    EXPECT_TRUE(animator->IsClipPlaying("sway"));
    animator->Clips()[1].parameter = "Running";
    animator->SetBool("Walking", false);
    Frames(1);
    EXPECT_TRUE(animator->IsClipPlaying("sway"));  // now on "Running", which is still true
    animator->SetBool("Running", false);
    Frames(31);
    EXPECT_FALSE(animator->IsClipPlaying("bob"));
    EXPECT_FALSE(animator->IsClipPlaying("sway"));
}

TEST_F(AnimatorTest, AnAnimatorAtRestWakesForEveryWayOfAskingAndRestsAgain) {
    animator->Clips().push_back(MakeClip("bob", "Walking", AnimatorChannel::Move, AnimatorCurve::Wave, 0.5f, 0.1f, {0, 1, 0}));
    animator->Clips().push_back(MakeClip("kick", "Shoot", AnimatorChannel::Move, AnimatorCurve::Punch, 0.2f, 0.5f, {0, 0, 1}));
    Frames(3);  // at rest
    animator->SetBool("Walking", true);
    animator->SetBool("Walking", true);  // repeated: still one reason to play
    Frames(2);
    EXPECT_TRUE(animator->IsClipPlaying("bob"));
    animator->SetBool("Walking", false);
    Frames(31);  // the cycle ends
    EXPECT_FALSE(animator->IsClipPlaying("bob"));
    EXPECT_EQ(T().LocalPosition(), Vec3::Zero());

    Frames(5);
    animator->SetTrigger("Shoot");
    Frames(2);
    EXPECT_TRUE(animator->IsClipPlaying("kick"));
    EXPECT_GT(T().LocalPosition().z, 0);
    Frames(12);
    EXPECT_FALSE(animator->IsClipPlaying("kick"));
    EXPECT_EQ(T().LocalPosition(), Vec3::Zero());
}

TEST_F(AnimatorTest, ClipsOnTheSameTransformCombine) {
    animator->Clips().push_back(MakeClip("punch", "Shoot", AnimatorChannel::Scale, AnimatorCurve::Punch, 0.5f, 0.5f, {0, 1, 0}));
    animator->Clips().push_back(MakeClip("recoil", "Shoot", AnimatorChannel::Rotate, AnimatorCurve::Punch, 0.5f, -20, {1, 0, 0}));
    animator->Clips().push_back(MakeClip("lean", "Shoot", AnimatorChannel::Rotate, AnimatorCurve::Punch, 0.5f, 10, {1, 0, 0}));
    animator->SetTrigger("Shoot");
    Frames(15);
    EXPECT_NEAR(T().LocalScale().x, 1.0f, 1e-5f);  // axis weights: only y grows
    EXPECT_NEAR(T().LocalScale().y, 1.5f, 1e-4f);
    EXPECT_NEAR(TurnAbout(T().LocalRotation(), {1, 0, 0}), -10.0f, 1e-2f);
}

TEST_F(AnimatorTest, GameplayRotationBecomesTheRestPoseUnderARunningTilt) {
    animator->Clips().push_back(MakeClip("tilt", "Shoot", AnimatorChannel::Rotate, AnimatorCurve::Punch, 0.5f, 30, {1, 0, 0}));
    animator->SetTrigger("Shoot");
    Frames(10);
    // Gameplay turns the model while the tilt plays (the tower's targeting does this every frame).
    const Quat yaw = Quat::Euler(0, 90, 0);
    T().SetLocalRotation(yaw);
    Frames(5);  // 15 frames: full tilt on top of the new yaw
    const Quat expected = yaw * Quat::AngleAxis(30, {1, 0, 0});
    EXPECT_LT(Quat::Angle(T().LocalRotation(), expected), 0.05f);
    Frames(15);
    EXPECT_FALSE(animator->IsClipPlaying("tilt"));
    EXPECT_LT(Quat::Angle(T().LocalRotation(), yaw), 1e-3f);
    EXPECT_NEAR(T().LocalEulerAngles().y, 90.0f, 1e-2f);
}

// Gameplay that writes the model's rotation and scale in its own per-frame hook, after the animator's
// (it was created later) and through a tween-like overwrite every frame.
class Aimer : public Behaviour {
public:
    Quat yaw = Quat::Euler(0, 45, 0);
protected:
    void EachFrame() override {
        GetTransform().SetLocalRotation(yaw);
        GetTransform().SetLocalScale({3, 3, 3});
    }
};

TEST_F(AnimatorTest, OffsetsShowOnTopOfValuesGameplayWritesEveryFrame) {
    animator->Clips().push_back(MakeClip("tilt", "Shoot", AnimatorChannel::Rotate, AnimatorCurve::Punch, 0.5f, 30, {1, 0, 0}));
    animator->Clips().push_back(MakeClip("punch", "Shoot", AnimatorChannel::Scale, AnimatorCurve::Punch, 0.5f, 0.1f));
    auto* aimer = object->AddComponent<Aimer>();
    animator->SetTrigger("Shoot");
    Frames(15);
    EXPECT_LT(Quat::Angle(T().LocalRotation(), aimer->yaw * Quat::AngleAxis(30, {1, 0, 0})), 0.05f);
    EXPECT_NEAR(T().LocalScale().x, 3.3f, 1e-3f);
    aimer->yaw = Quat::Euler(0, 120, 0);
    Frames(15);
    EXPECT_LT(Quat::Angle(T().LocalRotation(), aimer->yaw), 1e-3f);
    EXPECT_EQ(T().LocalScale(), (Vec3{3, 3, 3}));
}

TEST_F(AnimatorTest, HoldClipKeepsItsEndPoseUntilStoppedOrDisabled) {
    animator->Clips().push_back(MakeClip("fall", "Die", AnimatorChannel::Rotate, AnimatorCurve::Hold, 0.25f, 90, {0, 0, 1}));
    animator->SetTrigger("Die");
    Frames(6);  // 0.1 s of a 0.25 s ramp
    const float p = 6 * kDt / 0.25f;
    EXPECT_NEAR(TurnAbout(T().LocalRotation(), {0, 0, 1}), 90 * p * p * (3 - 2 * p), 1e-2f);
    Frames(60);
    EXPECT_NEAR(TurnAbout(T().LocalRotation(), {0, 0, 1}), 90.0f, 1e-2f);
    EXPECT_TRUE(animator->IsClipPlaying("fall"));

    animator->SetEnabled(false);
    EXPECT_EQ(T().LocalRotation(), Quat::Identity());
    EXPECT_FALSE(animator->IsClipPlaying("fall"));
    animator->SetEnabled(true);
    Frames(10);
    EXPECT_EQ(T().LocalRotation(), Quat::Identity());  // the trigger was consumed before the disable
}

TEST_F(AnimatorTest, HoldUnderABoolRampsInAndOut) {
    animator->Clips().push_back(MakeClip("lean", "Walking", AnimatorChannel::Rotate, AnimatorCurve::Hold, 0.5f, 12, {1, 0, 0}));
    animator->SetBool("Walking", true);
    Frames(60);
    EXPECT_NEAR(TurnAbout(T().LocalRotation(), {1, 0, 0}), 12.0f, 1e-2f);
    animator->SetBool("Walking", false);
    Frames(15);
    EXPECT_NEAR(TurnAbout(T().LocalRotation(), {1, 0, 0}), 6.0f, 1e-2f);  // smoothstep(0.5) = 0.5
    Frames(15);
    EXPECT_FALSE(animator->IsClipPlaying("lean"));
    EXPECT_EQ(T().LocalRotation(), Quat::Identity());
}

TEST_F(AnimatorTest, ClipsRunOnGameTimeAndTheAnimatorSpeed) {
    animator->Clips().push_back(MakeClip("spin", "Spin", AnimatorChannel::Rotate, AnimatorCurve::Linear, 1.0f, 360, {0, 1, 0}));
    animator->SetBool("Spin", true);
    Frames(6);
    EXPECT_NEAR(TurnAbout(T().LocalRotation(), {0, 1, 0}), 36.0f, 1e-2f);
    Time::SetTimeScale(0);
    Frames(20);
    EXPECT_NEAR(TurnAbout(T().LocalRotation(), {0, 1, 0}), 36.0f, 1e-2f);
    Time::SetTimeScale(1);
    animator->SetSpeed(2);
    Frames(3);
    EXPECT_NEAR(TurnAbout(T().LocalRotation(), {0, 1, 0}), 72.0f, 1e-2f);
    EXPECT_THROW(animator->SetSpeed(-1), ArgumentOutOfRangeError);
    EXPECT_THROW(animator->SetSpeed(NAN), ArgumentOutOfRangeError);
}

TEST_F(AnimatorTest, InstantiateClonesClipsWithTheirTargetInsideTheClone) {
    auto tmpl = SceneObject::CreateDetached("BotTemplate");
    SceneObject* model = World().CreateObject("Model", &tmpl->GetTransform());
    auto* a = tmpl->AddComponent<Animator>();
    AnimatorClip clip = MakeClip("punch", "Shoot", AnimatorChannel::Scale, AnimatorCurve::Punch, 0.5f, 0.2f);
    clip.target = &model->GetTransform();
    a->Clips().push_back(clip);
    a->SetSpeed(1.5f);

    const ClassInfo* info = ClassRegistry::FindByName("Engine.Animator");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->create);
    EXPECT_EQ(EnumName(AnimatorCurve::Hold), "Hold");

    SceneObject* bot = World().Instantiate(tmpl.get());
    auto* clone = bot->GetComponent<Animator>();
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->Clips().size(), 1u);
    EXPECT_EQ(clone->Speed(), 1.5f);
    Transform* cloneModel = bot->GetTransform().Find("Model");
    EXPECT_EQ(clone->Clips()[0].target.Get(), cloneModel);

    clone->SetTrigger("Shoot");
    Frames(10);  // 15 frames at speed 1.5 reach the peak; 10 frames do too
    EXPECT_NEAR(cloneModel->LocalScale().x, 1.2f, 1e-4f);
    EXPECT_EQ(bot->GetTransform().LocalScale(), Vec3::One());
    EXPECT_EQ(model->GetTransform().LocalScale(), Vec3::One());  // the template never moves
}

TEST_F(AnimatorTest, BadInputIsRejectedOrSkippedWithoutCrashing) {
    EXPECT_THROW(animator->SetTrigger(""), ArgumentOutOfRangeError);
    EXPECT_THROW(animator->SetBool("", true), ArgumentOutOfRangeError);
    animator->SetTrigger("NobodyListens");  // allowed: a template need not animate every parameter
    Frames(1);

    // A clip that can never play is reported once when the animator is created, then skipped.
    SceneObject* other = World().CreateObject("Broken");
    auto tmpl = SceneObject::CreateDetached("T");
    SceneObject* part = World().CreateObject("Part", &tmpl->GetTransform());
    auto* a = tmpl->AddComponent<Animator>();
    a->Clips().push_back(MakeClip("zero", "Shoot", AnimatorChannel::Scale, AnimatorCurve::Punch, 0, 1));
    AnimatorClip onPart = MakeClip("part", "Shoot", AnimatorChannel::Move, AnimatorCurve::Punch, 0.5f, 1);
    onPart.target = &part->GetTransform();
    a->Clips().push_back(onPart);
    SceneObject* clone = World().Instantiate(tmpl.get());
    EXPECT_EQ(Logged().Count("Animator 'T': clip 'zero' needs a duration above 0 and a finite amplitude; it never plays."), 1);
    auto* ca = clone->GetComponent<Animator>();
    ca->SetTrigger("Shoot");
    Frames(5);
    EXPECT_EQ(clone->GetTransform().LocalScale(), Vec3::One());
    // The target dies mid-clip: the clip moves nothing and does not fall back to the own transform.
    World().Destroy(&clone->GetTransform().Find("Part")->GetSceneObject());
    Frames(20);
    EXPECT_EQ(clone->GetTransform().LocalPosition(), Vec3::Zero());
    (void)other;
}

}  // namespace
