// A round played through the console, recorded and played back by the real binary: every state hash
// the recording kept must come again. The committed recording of the same script
// (scripted_round.qreplay) holds the states of the shipped simulation, so a change to what the game
// computes (a bot's speed, a weapon's damage) fails here at the first frame it shows in. When such a
// change is meant, record the script again, from the repository root:
//
//   build/dev/quorrin play --headless --console --quiet --data-dir "$(mktemp -d)" \
//       --record tests/scenarios/replay/scripted_round.qreplay < tests/scenarios/replay/scripted_round.txt
//
// (a content edit anywhere changes the content's hash, which the replay refuses: record again then too).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/storage/key_value_store.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ReplayTest : public ::testing::Test {
protected:
    ReplayTest() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("quorrin-replay-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
    }
    ~ReplayTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    Outcome Quorrin(const std::string& args, const fs::path& input = "/dev/null") {
        const std::string command = std::string("'") + QUORRIN_BINARY + "' " + args + " < " + Quoted(input) + " > " + Quoted(dir / "out") +
                                    " 2> " + Quoted(dir / "err");
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(dir / "out"), Read(dir / "err")};
    }
    /// Records the script with a new player, as the committed recording was made.
    fs::path Record() {
        const fs::path file = dir / "round.qreplay";
        const Outcome r = Quorrin("play --headless --console --quiet --data-dir " + Quoted(dir / "data") + " --record " + Quoted(file), kScript);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out.find("error"), std::string::npos) << "every scripted command should succeed:\n" << r.out;
        return file;
    }
    /// A copy of `file` with `from` replaced by `to` once.
    fs::path Patched(const fs::path& file, const std::string& from, const std::string& to) {
        std::string text = Read(file);
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        const fs::path out = dir / ("patched-" + std::to_string(++patches) + ".qreplay");
        std::ofstream(out, std::ios::binary) << text;
        return out;
    }

    static inline const fs::path kScript = fs::path(QUORRIN_REPLAY_DIR) / "scripted_round.txt";
    static inline const fs::path kCommitted = fs::path(QUORRIN_REPLAY_DIR) / "scripted_round.qreplay";
    fs::path dir;
    int patches = 0;
};

TEST_F(ReplayTest, AScriptedRoundRecordedThroughTheConsoleReplaysWithEveryHashEqual) {
    const fs::path file = Record();
    const std::string text = Read(file);
    // What reached the game from outside: presses, a drag, keys, the console's time-scale commands.
    EXPECT_NE(text.find("\npointer "), std::string::npos);
    EXPECT_NE(text.find("\nmove "), std::string::npos);
    EXPECT_NE(text.find("\nkey "), std::string::npos);
    EXPECT_NE(text.find("\nconsole "), std::string::npos);
    EXPECT_NE(text.find("\nend 3133\n"), std::string::npos);
    const Outcome r = Quorrin("replay --headless --quiet " + Quoted(file));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "replay: 3133 frames, 53 hashes checked, all equal\n");
}

TEST_F(ReplayTest, TheCommittedRecordingOfTheScriptStillReplays) {
    const Outcome r = Quorrin("replay --headless --quiet " + Quoted(kCommitted));
    // After a content edit the recording is refused; where the edit shows tells whether it was the one meant.
    const std::string where = r.err.find("recorded with other content") == std::string::npos
                                  ? std::string()
                                  : "On this content: " + Quorrin("replay --headless --quiet --other-content " + Quoted(kCommitted)).err;
    EXPECT_EQ(r.exitCode, 0) << r.err << where << "\nIf the simulation or the content was changed on purpose, record "
                             << kCommitted << " again (the command is at the top of this test's file).";
    EXPECT_EQ(r.out, "replay: 3133 frames, 53 hashes checked, all equal\n");
}

TEST_F(ReplayTest, AnotherVersionOrOtherContentIsRefusedAndADifferentStateNamesItsFrame) {
    const fs::path file = Record();
    const std::string recorded = Read(file);
    const std::string hash600 = recorded.substr(recorded.find("\nhash 600 ") + 1, recorded.find('\n', recorded.find("\nhash 600 ") + 1) -
                                                                                      recorded.find("\nhash 600 ") - 1);
    std::string bots = hash600.substr(hash600.find(" bots=") + 6, 16);
    std::string otherBots = bots;
    otherBots[0] = otherBots[0] == '0' ? '1' : '0';
    struct Case {
        const char* name;
        fs::path file;
        int exitCode;
        std::string message;  // in standard error
    };
    const Case cases[] = {
        {"another version", Patched(file, "\nversion 0.1.0\n", "\nversion 0.0.9\n"), 1,
         "was recorded by version 0.0.9 of the game and this is version 0.1.0, which may simulate differently"},
        {"other content", Patched(file, "\ncontent ", "\ncontent 0"), 1, "was recorded with other content"},
        {"a state that differs", Patched(file, " bots=" + bots, " bots=" + otherBots), 1,
         "differs from the recording after frame 600 (bots): recorded "},
        {"not a replay", Patched(file, "quorrin-replay 1", "hello"), 1, ":1: not a replay file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = Quorrin("replay --headless --quiet " + Quoted(c.file));
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(ReplayTest, WithOtherContentAskedForTheReplayRunsButAnotherVersionIsStillRefused) {
    const fs::path file = Record();
    const Outcome other = Quorrin("replay --headless --quiet --other-content " + Quoted(Patched(file, "\ncontent ", "\ncontent 0")));
    EXPECT_EQ(other.exitCode, 0) << other.err;
    EXPECT_NE(other.err.find("was recorded with other content"), std::string::npos) << other.err;
    EXPECT_EQ(other.out, "replay: 3133 frames, 53 hashes checked, all equal\n");
    const Outcome version = Quorrin("replay --headless --quiet --other-content " + Quoted(Patched(file, "\nversion 0.1.0\n", "\nversion 0.0.9\n")));
    EXPECT_EQ(version.exitCode, 1);
    EXPECT_NE(version.err.find("was recorded by version 0.0.9"), std::string::npos) << version.err;
}

TEST_F(ReplayTest, ARecordingCutShortReplaysTheFramesItHolds) {
    const fs::path file = Record();
    std::string text = Read(file);
    // As a crash leaves it: flushed at a hash line, the deltas up to frame 1200 and the hashes up to 1140.
    text = text.substr(0, text.find("\nhash 1200 ") + 1);
    const fs::path cut = dir / "cut.qreplay";
    std::ofstream(cut, std::ios::binary) << text;
    const Outcome r = Quorrin("replay --headless --quiet " + Quoted(cut));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("has no end line"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "replay: 1200 frames, 19 hashes checked, all equal\n");
}

TEST_F(ReplayTest, AReturningPlayersDataIsRecordedAndReplayedWithoutTouchingTheirStore) {
    const fs::path store = dir / "data" / "player.db";  // --data-dir names the folder of the store itself
    {
        fs::create_directories(store.parent_path());
        Engine::KeyValueStore kv(store.string());
        kv.SetInt("TutorialCompleted", 1);
        kv.SetInt("TutorialMenuCompleted", 1);
        kv.SetInt("Gems", 500);
        kv.SetInt("PlayerLvlHp", 2);
        ASSERT_TRUE(kv.Save());
    }
    const fs::path script = dir / "menu.txt", file = dir / "menu.qreplay";
    std::ofstream(script) << "step 2s\nget window\nclick UI/Windows/UIWMain/SafeArea/Tabs/AttackTab/Damage/UpgradeBtn\n"
                             "click UI/Windows/UIWMain/SafeArea/PlayButton\nstep 12s\nget data.Gems\nquit\n";
    const Outcome recorded = Quorrin("play --headless --console --quiet --data-dir " + Quoted(dir / "data") + " --record " + Quoted(file), script);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    EXPECT_NE(recorded.out.find("ok UIWMain"), std::string::npos) << recorded.out;
    const std::string text = Read(file);
    EXPECT_NE(text.find("\nstore Gems int 500\n"), std::string::npos);
    EXPECT_NE(text.find("\nstore PlayerLvlHp int 2\n"), std::string::npos);

    auto savedGems = [&store] { return Engine::KeyValueStore(store.string()).GetInt("Gems"); };
    const int gemsAfterRecording = savedGems();
    EXPECT_LT(gemsAfterRecording, 500) << "the recorded run bought an upgrade with gems";
    const Outcome replayed = Quorrin("replay --headless --quiet " + Quoted(file));
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_NE(replayed.out.find(", all equal"), std::string::npos);
    EXPECT_EQ(savedGems(), gemsAfterRecording) << "the replay bought it again in the player's own store";
    // Without the recorded data the game starts another way and the states part at once.
    const Outcome fresh = Quorrin("replay --headless --quiet " + Quoted(Patched(file, "store Gems int 500\n", "store Gems int 0\n")));
    EXPECT_EQ(fresh.exitCode, 1);
    EXPECT_NE(fresh.err.find("(economy"), std::string::npos) << fresh.err;
}

}  // namespace
