// Progress through the real binary's console: a round that clears the first arena (its six waves
// outlasted by a tower at menu level 5, at double speed) is a win that moves the level on and is in
// the run history, which the next run still reads.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "engine/storage/key_value_store.h"
#include "tests/support/console_session.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(ConsoleProgress, ARoundThatClearsTheFirstArenaAdvancesTheLevelAndIsInTheHistoryAfterARestart) {
    Testing::ConsoleSession session(QUORRIN_BINARY);
    {
        const fs::path store = session.Folder() / "data" / "quorrin" / "player.db";
        fs::create_directories(store.parent_path());
        Engine::KeyValueStore kv(store.string());
        kv.SetInt("TutorialCompleted", 1);
        kv.SetInt("TutorialMenuCompleted", 1);
        for (const char* stat : {"PlayerLvlDmg", "PlayerLvlFireRate", "PlayerLvlHp", "PlayerLvlRegenHp"}) kv.SetInt(stat, 5);
        ASSERT_TRUE(kv.Save());
    }
    const std::string speed = "click UI/Windows/UIWGameplay/SafeArea/TopBar/Speed/Next\n";
    const Testing::ConsoleRun run = session.Play(
        "step 2s\n"
        "get data.Level\n"
        "get history.rounds\n"
        "click UI/Windows/UIWMain/SafeArea/PlayButton\n"
        "step 3s\n" +
        speed + "step 40\n" + speed +
        "step 1s\n"
        "get time.scale\n"
        // Six waves of 30 s with 3 s between them: the win comes as the seventh would start, at
        // about 198 s of game time, 99 s of real time at 2x.
        "step 95s\n"
        "get round.active\n"
        "step 10s\n"
        "get round.active\n"
        "get window\n"
        "get data.Level\n"
        "get history.rounds\n"
        "get history.last\n"
        "get history.best\n"
        "quit\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 20u);
    EXPECT_EQ(run.answers[1], "ok 0");
    EXPECT_EQ(run.answers[2], "ok 0");
    EXPECT_EQ(run.answers[9], "ok 2");
    EXPECT_EQ(run.answers[11], "ok true") << "the round ended before its sixth wave was over";
    EXPECT_EQ(run.answers[13], "ok false") << "the first arena was not cleared";
    EXPECT_EQ(run.answers[14], "ok UIWRoundEnd");
    EXPECT_EQ(run.answers[15], "ok 1");
    EXPECT_EQ(run.answers[16], "ok 1");
    ASSERT_EQ(run.answers[17].rfind("ok {", 0), 0u) << run.answers[17];
    const json last = json::parse(run.answers[17].substr(3));
    EXPECT_EQ(last.at("Level"), 0);
    EXPECT_EQ(last.at("Arena"), 0);
    EXPECT_EQ(last.at("Won"), true);
    EXPECT_EQ(last.at("Waves"), 6);
    EXPECT_EQ(last.at("WaveReached"), 6);
    EXPECT_EQ(last.at("Speed"), 2.0);
    EXPECT_GT(last.at("Kills").get<int>(), 20);
    EXPECT_NEAR(last.at("Seconds").get<double>(), 198.0, 1.5);
    EXPECT_EQ(run.answers[18], "ok 6");

    // A restart reads the same history, and the menu offers the second arena.
    const Testing::ConsoleRun again = session.Play("step 2s\nget data.Level\nget history.rounds\nget history.best\nget colorscheme\nquit\n");
    ASSERT_EQ(again.exitCode, 0);
    ASSERT_EQ(again.answers.size(), 6u);
    EXPECT_EQ(again.answers[1], "ok 1");
    EXPECT_EQ(again.answers[2], "ok 1");
    EXPECT_EQ(again.answers[3], "ok 6");
    EXPECT_EQ(again.answers[4], "ok ColorScheme2");  // the colour schemes follow the level progression
}

}  // namespace
