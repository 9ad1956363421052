// `quorrin play` ended by a signal: Ctrl+C (SIGINT), a stop from the system (SIGTERM), a closed
// terminal (SIGHUP) and Ctrl+\ (SIGQUIT) all end the run through its quit handlers, so what the
// player did since the last save reaches the store, and the run ends with exit code 0.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>

#include "engine/storage/key_value_store.h"
#include "tests/support/console_session.h"

namespace {

namespace fs = std::filesystem;

struct SignalCase {
    const char* name;
    int signal;
};
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class PlaySignalTest : public testing::TestWithParam<SignalCase> {
protected:
    PlaySignalTest() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("quorrin-play-signal-" + std::to_string(rd()));
    }
    ~PlaySignalTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_P(PlaySignalTest, EndsTheRunAndSavesTheStore) {
    {
        Testing::ConsoleProcess play(QUORRIN_BINARY, {"--data-dir", dir.string()});
        // Two seconds into the first round: the player data holds its fifteen keys, none saved yet.
        ASSERT_EQ(play.Send("step 120"), "ok frame=120 time=2");
        ASSERT_EQ(play.Send("get round.active"), "ok true");
        play.Signal(GetParam().signal);
        EXPECT_EQ(play.Wait(), 0);
    }
    Engine::KeyValueStore store((dir / "player.db").string());
    EXPECT_EQ(store.Count(), 15u);
    EXPECT_EQ(store.GetInt("Gems", -1), 50);
}

INSTANTIATE_TEST_SUITE_P(Signals, PlaySignalTest,
                         testing::Values(SignalCase{"Interrupt", SIGINT}, SignalCase{"Terminate", SIGTERM}, SignalCase{"HangUp", SIGHUP},
                                         SignalCase{"Quit", SIGQUIT}),
                         [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

}  // namespace
