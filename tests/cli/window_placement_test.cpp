// `quorrin play` in a window remembers its placement: the size and fullscreen state the last run
// quit with are those the next run opens with, the command line's size wins over them, and a
// screenshot run neither reads nor writes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/cli/cli_run.h"

namespace {

namespace fs = std::filesystem;

// SDL's offscreen driver, and a sanitizer build's Mesa allocations let be (see play_devices_test.cpp).
const char* const kOffscreen = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0";

class WindowPlacementTest : public ::testing::Test {
protected:
    fs::path Data() const { return folder.Path() / "data"; }
    fs::path File() const { return Data() / "window.txt"; }
    void Store(const std::string& text) {
        fs::create_directories(Data());
        std::ofstream(File()) << text;
    }
    CliTest::Result Play(const std::string& args) {
        return CliTest::Quorrin("play --data-dir " + CliTest::Quoted(Data()) + " --frames 5 " + args, kOffscreen);
    }
    /// The stored "x y width height fullscreen" line.
    std::string Stored() const {
        std::ifstream in(File());
        std::string header, line;
        std::getline(in, header);
        std::getline(in, line);
        return header == "window-placement 1" ? line : "bad header '" + header + "'";
    }
    static std::string SizeOf(const std::string& line) {
        // Drops the position, which the offscreen driver chooses.
        const auto first = line.find(' '), second = line.find(' ', first + 1);
        return line.substr(second + 1);
    }
    CliTest::TempFolder folder;
};

TEST_F(WindowPlacementTest, TheNextRunOpensAsTheLastOneQuit) {
    CliTest::Result first = Play("");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(fs::exists(File()));
    EXPECT_EQ(SizeOf(Stored()), "540 960 0");  // the default window

    Store("window-placement 1\n0 0 700 500 0\n");
    CliTest::Result second = Play("");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(SizeOf(Stored()), "700 500 0");

    CliTest::Result sized = Play("--window 600x800");
    ASSERT_EQ(sized.exitCode, 0) << sized.err;
    EXPECT_EQ(SizeOf(Stored()), "600 800 0");
}

TEST_F(WindowPlacementTest, ABrokenFileOpensTheDefaultWindowAndIsReplaced) {
    Store("window-placement 1\n0 0 7\n");
    CliTest::Result run = Play("");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(SizeOf(Stored()), "540 960 0");
}

TEST_F(WindowPlacementTest, AScreenshotRunLeavesThePlacementAlone) {
    Store("window-placement 1\n0 0 700 500 0\n");
    const fs::path shot = folder.Path() / "shot.png";
    CliTest::Result run = CliTest::Quorrin(
        "play --data-dir " + CliTest::Quoted(Data()) + " --window 300x400 --screenshot " + CliTest::Quoted(shot), kOffscreen);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_EQ(Stored(), "0 0 700 500 0");
}

}  // namespace
