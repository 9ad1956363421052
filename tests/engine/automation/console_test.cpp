// The console's commands through RunLine: answers, their effects, and the errors of every command.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/automation/actions.h"
#include "engine/automation/values.h"
#include "engine/core/main_loop.h"
#include "engine/core/time.h"
#include "engine/platform/input.h"
#include "tests/engine/automation/console_test.h"

using namespace Engine;
using Engine::Automation::Console;

namespace {

using AutomationTesting::ConsoleTest;

// Searching backwards from position 0 can only match at index 0, so this tests the prefix without
// scanning the rest of the string.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The fixture's constructor already ran one frame, so counts start at 1: 59 more frames of 1/60 s
// reach frame 60 and 1 s of game time. Half a second is then 30 frames, from 60 to 90.
TEST_F(ConsoleTest, StepRunsFramesOrSecondsAndReportsTheClock) {
    EXPECT_EQ(console.RunLine("step 59"), "ok frame=60 time=1");
    EXPECT_EQ(Time::FrameCount(), 60);
    EXPECT_EQ(console.RunLine("step 0.5s"), "ok frame=90 time=1.5");
    // Seconds are real time: a frozen game still steps.
    Time::SetTimeScale(0);
    // At 1/60 s a frame, 2 s is 120 frames, from 90 to 210, while game time stays at 1.5 because
    // the scale is 0. A tab separates words as well as a space does.
    EXPECT_EQ(console.RunLine("  step\t2s  "), "ok frame=210 time=1.5");
    console.SetStepDelta(0.1f);
    Time::SetTimeScale(1);
    // The step delta decides how many frames a second takes: at 0.1 s, 1 s is 10 frames, from 210
    // to 220, and game time grows from 1.5 to 2.5.
    EXPECT_EQ(console.RunLine("step 1s"), "ok frame=220 time=2.5");
}

TEST_F(ConsoleTest, BadStepsAnswerAnErrorAndRunNoFrame) {
    // A bare count must be a whole number above zero; fractions need the s suffix. The list also
    // holds amounts that are well formed but too large, and 12345678901234567890, which does not
    // fit a signed 64-bit integer.
    for (const char* line : {"step", "step 0", "step -3", "step 1.5", "step ten", "step 1 2", "step 0s", "step -1s", "step s",
                             "step 1e9s", "step 2000000", "step nans", "step 12345678901234567890"}) {
        SCOPED_TRACE(line);
        const std::string answer = console.RunLine(line);
        EXPECT_TRUE(StartsWith(answer, "error: ")) << answer;
        EXPECT_EQ(answer.find('\n'), std::string::npos);
    }
    // Still only the fixture's frame, so no refused line ran even part of its step. The next step
    // therefore lands on frame 2, at 2/60 s.
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_EQ(console.RunLine("step 1"), "ok frame=2 time=0.033333");
}

TEST_F(ConsoleTest, BlankLinesAndCommentsHaveNoAnswerAndUnknownCommandsListTheKnownOnes) {
    EXPECT_EQ(console.RunLine(""), "");
    // A carriage return counts as blank, so an empty line with a CRLF ending gets no answer
    // either.
    EXPECT_EQ(console.RunLine("   \r"), "");
    EXPECT_EQ(console.RunLine("# step 100"), "");
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_EQ(console.RunLine("jump 3"),
              "error: unknown command 'jump' (commands: step, click, pointer, key, type, get, do, tree, screenshot, save, quit, help)");
    EXPECT_EQ(console.RunLine("help"),
              "ok commands: step, click, pointer, key, type, get, do, tree, screenshot, save, quit, help; "
              "values: frame, screen, time.game, time.real, time.scale; actions: time.scale");
    // Commands are case-sensitive words.
    EXPECT_TRUE(StartsWith(console.RunLine("STEP 1"), "error: unknown command 'STEP'"));
}

TEST_F(ConsoleTest, HelpListsWhatTheRegistriesHoldNowAndEachCommandsUsage) {
    auto& values = runtime.Service<Automation::Values>();
    auto& actions = runtime.Service<Automation::Actions>();
    values.Add("bots", [] { return std::string("0"); });
    actions.Add("give", [](const std::vector<std::string>&) { return std::string(); });
    // The new names come first in their lists although they were added last: "bots" before
    // "frame", "give" before "time.scale".
    EXPECT_EQ(console.RunLine("help"),
              "ok commands: step, click, pointer, key, type, get, do, tree, screenshot, save, quit, help; "
              "values: bots, frame, screen, time.game, time.real, time.scale; actions: give, time.scale");
    values.Remove("bots");
    EXPECT_EQ(console.RunLine("help").find("bots"), std::string::npos);
    // Every command the console dispatches has a usage line.
    for (const std::string& command : Console::Commands()) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(StartsWith(console.RunLine("help " + command), "ok usage: " + command));
    }
    EXPECT_EQ(console.RunLine("help click"), "ok usage: click [--direct] PATH");
    EXPECT_EQ(console.RunLine("help fly"),
              "error: unknown command 'fly' (commands: step, click, pointer, key, type, get, do, tree, screenshot, save, quit, help)");
    EXPECT_EQ(console.RunLine("help step click"), "error: usage: help [COMMAND]");
}

TEST_F(ConsoleTest, GetReadsTheEngineValuesAndWhatModulesRegister) {
    Screen::SetSize(540, 960);
    // 29 frames on top of the fixture's one make 30, which is the 0.5 s that both clocks report
    // below.
    console.RunLine("step 29");
    EXPECT_EQ(console.RunLine("get frame"), "ok 30");
    EXPECT_EQ(console.RunLine("get time.game"), "ok 0.5");
    EXPECT_EQ(console.RunLine("get time.real"), "ok 0.5");
    EXPECT_EQ(console.RunLine("get time.scale"), "ok 1");
    EXPECT_EQ(console.RunLine("get screen"), "ok 540x960");

    auto& values = runtime.Service<Automation::Values>();
    int wave = 3;
    // The getter captures wave by reference, and wave changes to 4 after registration. The answer
    // 4 shows that the getter runs at each get rather than once when added.
    values.Add("level.wave", [&] { return std::to_string(wave); });
    // The line break in this message must come out as a space, because an answer is a single line.
    values.Add("tower.health", []() -> std::string { throw InvalidOperationError("no tower\nin this scene"); });
    wave = 4;
    EXPECT_EQ(console.RunLine("get level.wave"), "ok 4");
    EXPECT_EQ(console.RunLine("get tower.health"), "error: no tower in this scene");
    // A name must match in full: "wave" does not find "level.wave".
    EXPECT_EQ(console.RunLine("get wave"), "error: unknown value 'wave' (known: frame, level.wave, screen, time.game, time.real, time.scale, tower.health)");
    EXPECT_EQ(console.RunLine("get"), "error: usage: get NAME");
    EXPECT_EQ(console.RunLine("get frame screen"), "error: usage: get NAME");
}

TEST_F(ConsoleTest, DoRunsARegisteredActionWithItsArguments) {
    EXPECT_EQ(console.RunLine("do time.scale 0.25"), "ok 0.25");
    // The fixture's frame ran at scale 1 and these 60 at 0.25, so game time is 1/60 + 60 * 0.25/60
    // = 0.266667.
    EXPECT_EQ(console.RunLine("step 60"), "ok frame=61 time=0.266667");
    EXPECT_EQ(console.RunLine("get time.scale"), "ok 0.25");

    std::vector<std::string> seen;
    runtime.Service<Automation::Actions>().Add("give", [&](const std::vector<std::string>& args) {
        seen = args;
        // An empty result gives a bare "ok" with no trailing space.
        return std::string();
    });
    EXPECT_EQ(console.RunLine("do give gems 30"), "ok");
    EXPECT_EQ(seen, (std::vector<std::string>{"gems", "30"}));

    for (const char* line : {"do", "do fly", "do time.scale", "do time.scale fast", "do time.scale -1", "do time.scale inf"}) {
        SCOPED_TRACE(line);
        // The streamed part is evaluated only when the check fails, so a passing line runs once.
        EXPECT_TRUE(StartsWith(console.RunLine(line), "error: ")) << console.RunLine(line);
    }
    // None of the refused values, -1 and inf among them, replaced the scale set at the start.
    EXPECT_EQ(Time::TimeScale(), 0.25f);
}

TEST_F(ConsoleTest, QuitAsksTheLoopToQuitAndLaterStepsRunNoFrame) {
    EXPECT_EQ(console.RunLine("quit now"), "error: usage: quit");
    EXPECT_FALSE(Loop().QuitRequested());
    EXPECT_EQ(console.RunLine("quit"), "ok");
    EXPECT_TRUE(Loop().QuitRequested());
    // A step after quit is not an error: it answers with the clock where it stood, here the
    // fixture's single frame.
    EXPECT_EQ(console.RunLine("step 10"), "ok frame=1 time=0.016667");
}

TEST_F(ConsoleTest, ScreenshotNeedsARendererThatDraws) {
    const std::string answer = console.RunLine("screenshot out.png");
    EXPECT_TRUE(StartsWith(answer, "error: screenshot needs a window or the offscreen renderer")) << answer;
    EXPECT_EQ(console.RunLine("screenshot"), "error: usage: screenshot FILE");
    // Both refusals came before a frame was run for the picture.
    EXPECT_EQ(Time::FrameCount(), 1);
}

// Start answers at once when a command needs no frames and gives nullopt when it must wait. Until
// the wait ends, a second Start throws, while RunLine puts the refusal in its answer.
TEST_F(ConsoleTest, StartLeavesTheFramesToTheCallerAndResumeAnswersOnceTheyRan) {
    EXPECT_EQ(console.Start("get frame"), std::optional<std::string>("ok 1"));
    EXPECT_EQ(console.Start("step 3"), std::nullopt);
    EXPECT_TRUE(console.Waiting());
    EXPECT_THROW(console.Start("get frame"), InvalidOperationError);
    EXPECT_TRUE(StartsWith(console.RunLine("get frame"), "error: a command started with Start still waits"));
    Frames(2);
    EXPECT_EQ(console.Resume(), std::nullopt);
    Frames(1);
    // The step began at frame 1, so it is done at frame 4. The answer is handed out once; the next
    // Resume gives nullopt again.
    EXPECT_EQ(console.Resume(), std::optional<std::string>("ok frame=4 time=0.066667"));
    EXPECT_FALSE(console.Waiting());
    EXPECT_EQ(console.Resume(), std::nullopt);
}

TEST_F(ConsoleTest, AFailingFrameEndsTheStepWithAnErrorAndTheSessionGoesOn) {
    bool fail = true;
    Loop().AddHandler(FramePhase::Update, [&] {
        if (fail && Time::FrameCount() == 3) throw std::runtime_error("boom");
    });
    // Frame 2 passes and frame 3 throws, so the step's remaining frames are dropped. The failed
    // frame stays counted, which is why the next step ends at frame 4.
    EXPECT_EQ(console.RunLine("step 5"), "error: frame 3 failed: boom");
    fail = false;
    EXPECT_EQ(console.RunLine("step 1"), "ok frame=4 time=0.066667");
}

TEST_F(ConsoleTest, RunLineFromInsideAFrameIsRefused) {
    std::string inner;
    Loop().AddHandler(FramePhase::EndOfFrame, [&] {
        // Only the first frame's attempt is kept. The refused inner step must not disturb the
        // outer one, which still runs its two frames, from 1 to 3.
        if (inner.empty()) inner = console.RunLine("step 1");
    });
    EXPECT_EQ(console.RunLine("step 2"), "ok frame=3 time=0.05");
    EXPECT_TRUE(StartsWith(inner, "error: the console is already running a command")) << inner;
}

// No fixture here, so no frame has run yet: 2 s at the largest delta, 1 s, is exactly 2 frames.
TEST(ConsoleStepDelta, AcceptsOnlyDeltasUpToOneSecond) {
    Runtime runtime;
    Console console(runtime);
    for (float bad : {0.0f, -0.1f, 1.5f}) EXPECT_THROW(console.SetStepDelta(bad), ArgumentOutOfRangeError);
    console.SetStepDelta(1);
    EXPECT_EQ(console.RunLine("step 2s"), "ok frame=2 time=2");
}

}  // namespace
