// What stops a run reaches the user in every build: one line on standard error naming what is wrong,
// the same line in the --log-file, the failure on screen when there is a window, and a non-zero exit.
// With --quiet a development build writes no log to standard error, so standard error holds exactly
// what a release build prints (run these against it with QUORRIN_BINARY=build/release/quorrin).
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/cli/cli_run.h"

namespace {

namespace fs = std::filesystem;
using CliTest::Quoted;
using CliTest::Quorrin;
using CliTest::TempFolder;

const std::string kBrokenBot =
    "quorrin: the game cannot start: the content is refused: content/templates/bots/FastBot.json: /components/0/fields/_speed: expected a "
    "number, got a string\n";

class FailuresTest : public ::testing::Test {
protected:
    std::string Play(const fs::path& content, const std::string& args) const {
        return "play --content " + Quoted(content) + " --data-dir " + Quoted(tmp.Path() / "data") + " " + args;
    }
    TempFolder tmp;
};

TEST_F(FailuresTest, BrokenContentStopsTheGameWithOneLineAndExitOne) {
    const fs::path content = tmp.CopyContent("templates/bots/FastBot.json", "\"_speed\": 6", "\"_speed\": \"fast\"");
    const fs::path log = tmp.Path() / "play.log";
    const CliTest::Result r = Quorrin(Play(content, "--headless --frames 600 --quiet --log-file " + Quoted(log)));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, kBrokenBot);
    EXPECT_EQ(r.out, "");
    // The log file ends with the same report (a release build writes nothing else there).
    const std::string logged = CliTest::ReadText(log);
    ASSERT_GE(logged.size(), kBrokenBot.size());
    EXPECT_EQ(logged.substr(logged.size() - kBrokenBot.size()), kBrokenBot) << logged;
}

TEST_F(FailuresTest, InAWindowTheFailureIsAlsoShownUntilTheRunEnds) {
    const fs::path content = tmp.CopyContent("templates/bots/FastBot.json", "\"_speed\": 6", "\"_speed\": \"fast\"");
    const fs::path shot = tmp.Path() / "failure.png";
    // Mesa keeps process-lifetime allocations that a sanitizer build of the binary would report.
    const CliTest::Result r = Quorrin(Play(content, "--quiet --frames 5 --screenshot " + Quoted(shot)),
                                  "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, kBrokenBot);
    // The screenshot is the failure screen's frame: written although the run failed.
    EXPECT_TRUE(fs::is_regular_file(shot));
}

TEST_F(FailuresTest, NoContentFolderIsSaidAsSuch) {
    // The binary alone in a folder with no content anywhere above it (a hard link keeps the
    // executable's path there; a copy does when the link cannot be made).
    const fs::path alone = tmp.Path() / "bin" / "quorrin";
    fs::create_directories(alone.parent_path());
    std::error_code ec;
    fs::create_hard_link(CliTest::Binary(), alone, ec);
    if (ec) fs::copy_file(CliTest::Binary(), alone);
    const std::string looked = "no content folder found (looked in ";
    const CliTest::Result play = Quorrin("play --headless --frames 5 --data-dir " + Quoted(tmp.Path() / "data"), "", alone.string(), tmp.Path());
    EXPECT_EQ(play.exitCode, 1);
    EXPECT_EQ(play.err.rfind("quorrin: the game cannot start: " + looked, 0), 0u) << play.err;
    EXPECT_NE(play.err.find("content/ in " + alone.parent_path().string() + " and the folders above it"), std::string::npos) << play.err;
    EXPECT_NE(play.err.find("pass --content DIR"), std::string::npos) << play.err;
    EXPECT_EQ(play.err.find("no scene named"), std::string::npos) << play.err;
    const CliTest::Result check = Quorrin("content check", "", alone.string(), tmp.Path());
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_NE(check.err.find(looked), std::string::npos) << check.err;
}

}  // namespace
