// `quorrin play --headless --console` as QA drives it: a script on standard input, one answer line
// per command on standard output, the same answers on every run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/console_session.h"

namespace {

namespace fs = std::filesystem;
using Session = Testing::ConsoleRun;

// Each test gets its own fixture object and so its own ConsoleSession, while several Play calls
// inside one test go through the same session. `dir` is a reference taken from `session`, and
// members are initialised in declaration order, so `session` must stay declared above it.
class ConsoleScenario : public ::testing::Test {
protected:
    Session Play(const std::string& script, std::vector<std::string> extra = {}) { return session.Play(script, extra); }
    Testing::ConsoleSession session{QUORRIN_BINARY};
    const fs::path& dir = session.Folder();
};

// Thirteen script lines give ten answers: the `#` comment and the blank line are skipped without
// an answer, and `step 100` is never reached because it stands after `quit`. A failed command does
// not end the run: after the two errors the later commands still answer and the exit code is 0.
TEST_F(ConsoleScenario, AScriptGetsOneAnswerPerCommandAndStopsAtQuit) {
    const Session run = Play(
        "# warm-up\n"
        "get frame\n"
        "step 30\n"
        "get time.game\n"
        "step 1s\n"
        "get time.real\n"
        "fly away\n"
        "\n"
        "screenshot shot.png\n"
        "get screen\n"
        "save\n"
        "quit\n"
        "step 100\n");
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 10u);
    EXPECT_EQ(run.answers[0], "ok 0");
    // A frame is 1/60 s: 30 frames make 0.5 s, and the `step 1s` after it adds 60 more, giving
    // frame 90 and 1.5 s of real time.
    EXPECT_EQ(run.answers[1], "ok frame=30 time=0.5");
    EXPECT_EQ(run.answers[2], "ok 0.5");
    EXPECT_EQ(run.answers[3].rfind("ok frame=90 ", 0), 0u) << run.answers[3];  // game time follows the game's speed
    EXPECT_EQ(run.answers[4], "ok 1.5");
    EXPECT_EQ(run.answers[5].rfind("error: unknown command 'fly'", 0), 0u) << run.answers[5];
    EXPECT_EQ(run.answers[6].rfind("error: screenshot needs a window", 0), 0u) << run.answers[6];
    EXPECT_EQ(run.answers[7].rfind("ok ", 0), 0u);
    EXPECT_EQ(run.answers[8], "ok");
    EXPECT_EQ(run.answers[9], "ok");
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

// The script has no `quit`, so an exit code of 0 with all five answers shows that running out of
// input is a normal end. Both runs take the same seed.
TEST_F(ConsoleScenario, TheSameScriptGivesTheSameAnswersAndEndOfInputEndsTheRun) {
    const std::string script = "step 45\ntree scene\ntree ui\nstep 2.5s\nget frame\n";
    const Session first = Play(script, {"--seed", "7"});
    const Session second = Play(script, {"--seed", "7"});
    EXPECT_EQ(first.exitCode, 0);
    ASSERT_EQ(first.answers.size(), 5u);
    EXPECT_EQ(first.answers, second.answers);
    // 45 frames and then 2.5 s at 60 frames a second: 45 + 150 = 195.
    EXPECT_EQ(first.answers[4], "ok 195");
    // substr(3) drops the leading "ok " and leaves the JSON.
    const auto scene = nlohmann::json::parse(first.answers[1].substr(3));
    EXPECT_EQ(scene.at("scenes").at(0).at("name"), "SurviveSceneLoads");
    EXPECT_FALSE(scene.at("scenes").back().at("roots").empty());
    EXPECT_TRUE(nlohmann::json::parse(first.answers[2].substr(3)).at("canvases").is_array());
}

}  // namespace
