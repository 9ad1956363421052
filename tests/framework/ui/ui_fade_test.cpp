// The fade layer (instant fades, interrupted fades, a paused clock, completion time, colour) and
// entity resolution with its real-time time-out.
#include <gtest/gtest.h>

#include "tests/framework/ui/ui_fixture.h"

using namespace Tests::UI;
using Engine::LogLevel;

namespace {

class UIFadeTest : public UIManagerTest {
protected:
    // Runs one frame after placing the manager, so each test begins with its creation done. The
    // flag decides whether the layer starts opaque (1) or clear (0).
    void Start(bool faded) {
        Entry(Template<WindowA>("A"), true);
        Place(true, faded);
        Frames(1);
    }
};

TEST_F(UIFadeTest, AFadeWithoutDurationSetsTheOpacityAtOnceAndOnlyAZeroTargetLetsInputThrough) {
    Start(false);
    // The opacity moves both up and down: 0.25 after 1 shows that a falling but non-zero target
    // still catches input, and only 0 releases it.
    const struct {
        float target;
        bool catches;
    } steps[] = {{0.5f, true}, {0, false}, {1, true}, {0.25f, true}, {0, false}};
    for (const auto& s : steps) {
        Engine::Task<> fade = manager->FadeTo(s.target, 0);
        EXPECT_TRUE(fade.IsCompleted());
        // Exact comparison works here because an instant fade ends on the target itself, with no
        // interpolation.
        EXPECT_EQ(manager->FadeAlpha(), s.target);
        EXPECT_EQ(manager->FadeCatchesInput(), s.catches) << s.target;
    }
    EXPECT_THROW(manager->FadeTo(1, -1).Forget(), Engine::ArgumentOutOfRangeError);
}

TEST_F(UIFadeTest, ALaterFadeTakesOverFromWhereTheRunningOneStopped) {
    Start(true);
    Engine::Task<> fadeOut = manager->FadeOut(1);
    Seconds(0.5f);
    // Sampled rather than assumed to be 0.5, because the second fade must start from the exact
    // opacity the first one reached.
    const float stoppedAt = manager->FadeAlpha();
    EXPECT_NEAR(stoppedAt, 0.5f, 0.04f);
    Engine::Task<> fadeIn = manager->Fade(2);
    Frames(1);  // the new routine records its start, then moves on the next frame
    Seconds(1);
    // One second is half of the two-second fade, so half of the remaining distance is covered:
    // from 0.5 the expected value is 0.5 + 0.5 * 0.5 = 0.75. The tolerance absorbs a few frames of
    // stepping.
    EXPECT_NEAR(manager->FadeAlpha(), stoppedAt + 0.5f * (1 - stoppedAt), 0.04f);
    // The interrupted fade's task still ends on its own schedule; its routine never released input.
    EXPECT_TRUE(fadeOut.IsCompleted());
    EXPECT_FALSE(fadeIn.IsCompleted());
    EXPECT_TRUE(manager->FadeCatchesInput());
    Seconds(1.1f);
    EXPECT_EQ(manager->FadeAlpha(), 1.0f);
    EXPECT_TRUE(fadeIn.IsCompleted());
}

TEST_F(UIFadeTest, APausedClockHoldsTheFadeAndItsTask) {
    Start(true);
    Engine::Task<> fadeOut = manager->FadeOut(1);
    Seconds(0.5f);
    const float held = manager->FadeAlpha();
    Engine::Time::SetTimeScale(0);
    // Frames keep running while game time stands still, so neither the opacity nor the task may
    // advance.
    Seconds(3);
    EXPECT_EQ(manager->FadeAlpha(), held);
    EXPECT_FALSE(fadeOut.IsCompleted());
    Engine::Time::SetTimeScale(1);
    // Half a second ran before the pause, so 0.5 + 0.6 passes the one-second duration; the paused
    // three seconds do not count.
    Seconds(0.6f);
    EXPECT_EQ(manager->FadeAlpha(), 0.0f);
    EXPECT_FALSE(manager->FadeCatchesInput());
    EXPECT_TRUE(fadeOut.IsCompleted());
}

TEST_F(UIFadeTest, AFadeTaskCompletesOneUpdateStepAfterItsDuration) {
    Start(false);
    Engine::Task<> fade = manager->FadeTo(0.3f, 1);
    // 59 frames stay just short of the one-second duration and three more go past it, which leaves
    // room for the extra update step.
    Frames(59);
    EXPECT_FALSE(fade.IsCompleted());
    Frames(3);
    EXPECT_TRUE(fade.IsCompleted());
    EXPECT_NEAR(manager->FadeAlpha(), 0.3f, 1e-6f);
    EXPECT_TRUE(manager->FadeCatchesInput());
}

TEST_F(UIFadeTest, TheFadeColourIsAlwaysOpaque) {
    Start(false);
    // The alpha of 0 passed in is replaced by 1 in the stored colour, while the layer's opacity is
    // kept apart and stays 0.
    UIM::SetFadeColor({1, 0.5f, 0, 0});
    EXPECT_EQ(manager->FadeColor(), (Engine::Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(manager->FadeAlpha(), 0.0f);
}

TEST_F(UIFadeTest, AResolutionThatNeverEndsGivesNullAfterItsRealTimeTimeOut) {
    Start(false);
    Engine::Time::SetTimeScale(0);  // the time-out runs on real time
    Engine::Task<NeverRegistered*> resolve = UIM::ResolveUIEntityAsync<NeverRegistered>(0.5f);
    // 27 frames fall short of the half-second time-out and 33 exceed it, although the time scale
    // is 0.
    Frames(27);
    EXPECT_FALSE(resolve.IsCompleted());
    Frames(6);
    ASSERT_TRUE(resolve.IsCompleted());
    EXPECT_EQ(resolve.Result(), nullptr);
    EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{"[UIManager]: Awaiting for UI Entity (Tests.UI.NeverRegistered) registration timed out!"});
}

TEST_F(UIManagerTest, AwaitingFacadeOperationsWaitForTheManagerAndGiveUpWithTheContainer) {
    Entry(Template<WindowA>("A"), false);
    // Requested before a manager exists, so the task must stay pending until Place() instead of
    // failing.
    Engine::Task<> open = UIM::OpenWindow<WindowA>();
    Frames(10);
    EXPECT_FALSE(open.IsCompleted());
    Place();
    // One frame is enough although the entry is not marked for start-up: as the first entry of a
    // configuration without start-up ones, it is created along with the manager.
    Frames(1);
    EXPECT_TRUE(open.IsCompleted());
    EXPECT_NE(manager->CurrentWindow().Value().Get(), nullptr);

}

TEST_F(UIManagerTest, AwaitingFacadeOperationsGiveUpWithTheContainerWhenNoManagerRegisters) {
    Engine::Task<> fade = UIM::FadeOut(1);
    Engine::Task<UIEntity*> resolve = UIM::ResolveUIEntityAsync(typeid(WindowA));
    // 29.9 and then 0.2 more seconds bracket a 30-second wait for the manager.
    Seconds(29.9f);
    EXPECT_FALSE(fade.IsCompleted());
    Seconds(0.2f);
    ASSERT_TRUE(fade.IsCompleted());
    ASSERT_TRUE(resolve.IsCompleted());
    EXPECT_EQ(resolve.Result(), nullptr);
    const auto errors = Lines(LogLevel::Error);
    // Each of the two operations logs a time-out message followed by its stack trace, so messages
    // sit at 0 and 2 and traces at 1 and 3.
    ASSERT_EQ(errors.size(), 4u);
    for (int i : {0, 2}) {
        EXPECT_EQ(errors[i], "[ManagersContainer]: Awaiting for Trevalo.Core.UI.UIManager Manager timed out!");
        EXPECT_EQ(errors[i + 1].rfind("StackTrace: ", 0), 0u);
    }
}

}  // namespace
