// The reward flight on a bare canvas: its timeline with the default timings, the pool growing only
// by what is missing, real-time flights under a paused game, and cancellation by disabling.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/ui_reward_animator.h"
#include "game/screens/ui_reward_fx.h"
#include "tests/support/engine_test.h"

namespace {

using Oskerra::Quorrin::UIRewardAnimator;
using Oskerra::Quorrin::UIRewardFX;

// One frame is the tolerance for event times: the timeline test looks only after each Frames(1),
// so it can see an event up to a frame late.
constexpr float kFrame = 1.0f / 60.0f;

// Builds a canvas by hand with two image templates, a target and an animator that stays inactive
// until Enable(). The three counters are fed by the animator's own signals, so the tests judge a
// flight by its callbacks and by the public pool.
class RewardAnimatorTest : public Testing::EngineTest {
protected:
    RewardAnimatorTest() {
        Engine::SceneObject* canvas = World().CreateObject("Canvas");
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        canvas->AddComponent<Engine::Canvas>();
        auto* parent = World().CreateObject("Rewards", &canvas->GetTransform())->AddComponent<Engine::RectTransform>();
        money = World().CreateObject("Money", &canvas->GetTransform())->AddComponent<Engine::RectTransform>();
        gem = World().CreateObject("Gem", &canvas->GetTransform())->AddComponent<Engine::RectTransform>();
        money->SetSizeDelta({40, 40});  // the two looks told apart by size
        gem->SetSizeDelta({60, 60});
        target = World().CreateObject("Target", &canvas->GetTransform())->AddComponent<Engine::RectTransform>();
        target->GetTransform().SetLocalPosition({300, 800, 0});
        animatorObject = World().CreateObject("Animator", &canvas->GetTransform());
        animatorObject->SetActive(false);  // fields are set before it is created, as a template would
        animator = animatorObject->AddComponent<UIRewardAnimator>();
        animator->rewardPrefab = money;
        animator->secondRewardPrefab = gem;
        animator->rewardParent = parent;
        animator->target = target;
        // The handles are kept in members, so they live as long as the counters the lambdas write
        // to.
        moveStarted = animator->OnMoveAnimationStarted.Subscribe([this] { ++moveStartedCount; });
        completed = animator->OnComplete.Subscribe([this] { ++completedCount; });
        // Runs once for each image that lands, unlike the two signals above, which fire once for a
        // whole flight.
        animator->OnTargetHit.push_back([this] { ++hits; });
    }
    // The time scale is global, and the pause test sets it to 0. Restoring it here covers a test
    // that stops halfway too.
    ~RewardAnimatorTest() override { Engine::Time::SetTimeScale(1); }

    void Enable() { animatorObject->SetActive(true); }
    float Spawn(int n, bool isMoney = true) { return animator->SpawnReward(n, Engine::Vec3{}, &target->GetTransform(), isMoney); }
    // Landed images stay in the pool with isActive false, so pool size minus this count is the
    // number in flight.
    int Inactive() const {
        return static_cast<int>(std::count_if(animator->Pool().begin(), animator->Pool().end(), [](const auto& fx) { return !fx->isActive; }));
    }

    Engine::RectTransform* money = nullptr;
    Engine::RectTransform* gem = nullptr;
    Engine::RectTransform* target = nullptr;
    Engine::SceneObject* animatorObject = nullptr;
    UIRewardAnimator* animator = nullptr;
    Engine::Disposable moveStarted, completed;
    int moveStartedCount = 0, completedCount = 0, hits = 0;
};

// The value returned by SpawnReward is the length of the whole flight: 2.4 s for four images, the
// same moment at which OnComplete is expected below.
TEST_F(RewardAnimatorTest, AFlightOfFourFollowsTheDefaultTimeline) {
    Enable();
    EXPECT_FLOAT_EQ(Spawn(4), 2.4f);
    ASSERT_EQ(animator->Pool().size(), 4u);
    const double t0 = Engine::Time::GameTime();
    // -1 means "not seen yet". An event that never comes keeps it and fails the checks after the
    // loop, since no expected time is near -1.
    std::array<double, 4> growsAt{-1, -1, -1, -1};
    std::array<float, 4> peak{};
    double moveAt = -1, completeAt = -1;
    int hitsAtComplete = -1;
    // Runs 0.2 s past the expected completion, so a late or repeated signal would still be
    // counted.
    while (Engine::Time::GameTime() - t0 < 2.6) {
        Frames(1);
        const double t = Engine::Time::GameTime() - t0;
        for (std::size_t d = 0; d < 4; ++d) {
            const float s = animator->Pool()[d]->GetTransform().LocalScale().x;
            if (growsAt[d] < 0 && s > 0) growsAt[d] = t;
            peak[d] = std::max(peak[d], s);
        }
        if (moveAt < 0 && moveStartedCount) moveAt = t;
        // The hits are read in the same frame in which the completion is first seen; reading them
        // after the loop would not show that all images landed before it.
        if (completeAt < 0 && completedCount) completeAt = t, hitsAtComplete = hits;
    }
    for (std::size_t d = 0; d < 4; ++d) {
        // Image d starts growing at d / 4 s (seen on the first frame after) and grows to 1.8 - 0.1 d.
        EXPECT_GT(growsAt[d], 0.25 * static_cast<double>(d) - 1e-6) << d;
        // For image 3 the window runs from 0.75 s to about 0.767 s, and its peak below must be
        // 1.5.
        EXPECT_LE(growsAt[d], 0.25 * static_cast<double>(d) + kFrame + 1e-6) << d;
        EXPECT_NEAR(peak[d], 1.8f - 0.1f * static_cast<float>(d), 1e-4f) << d;
        EXPECT_FALSE(animator->Pool()[d]->isActive) << d;
        EXPECT_EQ(animator->Pool()[d]->canvasGroup->Alpha(), 0.0f) << d;
        EXPECT_NEAR(animator->Pool()[d]->GetTransform().LocalScale().x, 0.5f, 1e-4f) << d;  // final scale
    }
    EXPECT_NEAR(moveAt, 1.3, kFrame + 1e-6);
    EXPECT_NEAR(completeAt, 2.4, kFrame + 1e-6);
    EXPECT_EQ(moveStartedCount, 1);
    EXPECT_EQ(completedCount, 1);
    EXPECT_EQ(hitsAtComplete, 4);  // the last image lands at 2.15 s, before the completion
}

TEST_F(RewardAnimatorTest, ThePoolGrowsOnlyByTheMissingImages) {
    Enable();
    // `pool` is the size expected right after the spawn; `waitAfter` decides whether the next step
    // finds images to reuse.
    struct Step { int request; bool isMoney; float waitAfter; std::size_t pool; };
    // waitAfter 2.5 s lets every image land; 0.2 s leaves them in flight.
    for (Step s : {Step{2, true, 2.5f, 2}, Step{4, true, 2.5f, 4},  // 2 inactive, 2 created
                   Step{4, false, 0.2f, 4},                          // all 4 reused, whatever their look
                   Step{3, false, 2.5f, 7},                          // none inactive in flight: 3 created
                   Step{7, true, 2.5f, 7}}) {
        // Images already flying must not be taken for the new request. In the fourth step 4 are
        // flying and 3 are asked for, so 7 must be active afterwards.
        const int flying = static_cast<int>(animator->Pool().size()) - Inactive();
        Spawn(s.request, s.isMoney);
        EXPECT_EQ(animator->Pool().size(), s.pool) << s.request;
        // Checked before any frame runs: an image counts as active from the spawn, even if its own
        // start is delayed.
        EXPECT_EQ(static_cast<int>(animator->Pool().size()) - Inactive(), flying + s.request) << s.request;
        Seconds(s.waitAfter);
    }
    EXPECT_EQ(Inactive(), 7);
    // The looks: the first four were made from the money image, the three made later from the gem.
    for (std::size_t i = 0; i < animator->Pool().size(); ++i) {
        // The pool keeps creation order, so the index tells which request made an image. Its size
        // shows which template it was copied from, as reuse does not change the look.
        const UIRewardFX& fx = *animator->Pool()[i];
        EXPECT_EQ(fx.GetTransform().Parent(), &animator->rewardParent->GetTransform()) << i;
        EXPECT_EQ(fx.rectTransform->SizeDelta(), (i < 4 ? Engine::Vec2{40, 40} : Engine::Vec2{60, 60})) << i;
    }
}

TEST_F(RewardAnimatorTest, ARealTimeFlightCompletesWhileTheGameIsPaused) {
    for (bool realtime : {true, false}) {
        SCOPED_TRACE(realtime ? "real time" : "game time");
        // Both passes share one fixture, so the counts of the first must not leak into the second.
        completedCount = moveStartedCount = hits = 0;
        animatorObject->SetActive(false);
        // The flag is changed while the object is inactive, so the animator is enabled with the
        // new setting.
        animator->_ignoreTimeScale = realtime;
        Enable();
        // Paused before the spawn, so a game-time flight cannot advance at all and must show zero
        // for all three counts.
        Engine::Time::SetTimeScale(0);
        Spawn(3);
        Seconds(2.5f);
        EXPECT_EQ(completedCount, realtime ? 1 : 0);
        EXPECT_EQ(moveStartedCount, realtime ? 1 : 0);
        EXPECT_EQ(hits, realtime ? 3 : 0);
        Engine::Time::SetTimeScale(1);
        Seconds(2.5f);  // let a game-time flight finish before the next case
        // One completion in both cases: the real-time flight does not complete a second time, and
        // the game-time flight was only held up by the pause, not lost.
        EXPECT_EQ(completedCount, 1);
    }
}

TEST_F(RewardAnimatorTest, DisablingMidFlightCancelsBothSignals) {
    // The two times lie on either side of the move signal at 1.3 s, and both come before the
    // completion at 2.4 s. At 1.0 s neither signal has fired; at 1.5 s only the first has.
    struct Case { float disableAfter; int moveStarted; };
    for (Case c : {Case{1.0f, 0}, Case{1.5f, 1}}) {
        completedCount = moveStartedCount = 0;
        Enable();
        Spawn(4);
        Seconds(c.disableAfter);
        animatorObject->SetActive(false);
        // Takes the clock to 3.0 s or 3.5 s after the spawn, past the moment when the completion
        // would have fired.
        Seconds(2);
        EXPECT_EQ(moveStartedCount, c.moveStarted) << c.disableAfter;
        EXPECT_EQ(completedCount, 0) << c.disableAfter;
        Enable();
        Seconds(2);
        EXPECT_EQ(completedCount, 0) << "a cancelled completion came back after re-enabling";
    }
}

}  // namespace
