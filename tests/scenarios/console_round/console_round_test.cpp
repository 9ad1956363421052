// Whole rounds played through `quorrin play --headless --console`: the real content, the real
// binary, buttons clicked by their UI paths, values read back with `get`.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/console_session.h"

namespace {

// A command and the answer it must give; "ok*" accepts any answer that starts with "ok", "error*" any
// error.
using Step = std::pair<std::string, std::string>;

void Check(const std::vector<Step>& steps, const Testing::ConsoleRun& run) {
    ASSERT_EQ(run.answers.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& [command, expected] = steps[i];
        const std::string& got = run.answers[i];
        if (expected == "ok*") EXPECT_EQ(got.rfind("ok", 0), 0u) << command << " -> " << got;
        else if (expected == "error*") EXPECT_EQ(got.rfind("error: ", 0), 0u) << command << " -> " << got;
        else EXPECT_EQ(got, expected) << command;
    }
}

std::string Script(const std::vector<Step>& steps) {
    std::string s;
    for (const auto& [command, expected] : steps) s += command + "\n";
    return s;
}

TEST(ConsoleRound, AFirstRoundLostThenAWonRoundFromTheMenuAndProgressKeptAcrossRuns) {
    const std::vector<Step> steps = {
        // A fresh store starts straight in a round.
        {"step 2s", "ok frame=120 time=2"},
        {"get window", "ok UIWGameplay"},
        {"get round.active", "ok true"},
        {"get data.Money", "ok 80"},
        {"get wave", "ok 0"},
        {"get tower.hp", "ok 100"},
        // Some play: the tutorial waits for two kills, which the tower makes, then freezes game time
        // for its upgrade steps; the script lets time run again instead of clicking through them.
        {"step 20s", "ok*"},
        {"get kills", "ok*"},
        {"do time.scale 1", "ok 1"},
        // Return loses; the round-end window follows the 0.5 s pause.
        {"key down return", "ok"},
        {"step 1", "ok*"},
        {"key up return", "ok"},
        {"step 2s", "ok*"},
        {"get round.active", "ok false"},
        {"get window", "ok UIWRoundEnd"},
        {"get data.Level", "ok 0"},
        {"click UI/Windows/UIWRoundEnd/SafeArea/ContinueButton", "ok"},
        {"step 2s", "ok*"},
        {"get window", "ok UIWMain"},
        {"get data.Money", "ok 80"},
        {"click UI/Windows/UIWMain/SafeArea/PlayButton", "ok"},
        {"step 3s", "ok*"},
        {"get window", "ok UIWGameplay"},
        {"get round.active", "ok true"},
        // Space wins and the level index rises. (The unfinished tutorial starts again and may freeze
        // time; the end of a round waits for game time.)
        {"do time.scale 1", "ok 1"},
        {"key down space", "ok"},
        {"step 1", "ok*"},
        {"key up space", "ok"},
        {"step 2s", "ok*"},
        {"get window", "ok UIWRoundEnd"},
        {"get data.Level", "ok 1"},
        {"get data.RoundsPlayed", "ok 2"},
        {"click UI/Windows/UIWMain/SafeArea/NoSuchButton", "error*"},
        {"quit", "ok"},
    };
    Testing::ConsoleSession session(QUORRIN_BINARY);
    const Testing::ConsoleRun run = session.Play(Script(steps));
    ASSERT_EQ(run.exitCode, 0);
    Check(steps, run);
    ASSERT_GT(run.answers.size(), 7u);
    EXPECT_GE(std::stoi(run.answers[7].substr(3)), 2) << "the tower should have killed two bots by then";

    // The store was saved at quit: the next run starts from it, on the menu.
    const std::vector<Step> next = {
        {"step 1s", "ok*"}, {"get data.Level", "ok 1"}, {"get data.RoundsPlayed", "ok 2"}, {"quit", "ok"}};
    const Testing::ConsoleRun again = session.Play(Script(next));
    Check(next, again);
}

}  // namespace
