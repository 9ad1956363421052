// `quorrin play` end to end, by device mode: a headless run reaches no device at all (drivers that
// cannot exist change nothing), a windowed run opens the window through SDL or stops with the hint,
// also when SDL could only start a driver that shows nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct PlayCase {
    const char* name;
    std::string environment;            ///< assignments put before the command
    std::string args;                   ///< after `play --data-dir <folder>`
    int exitCode;
    std::vector<std::string> present;   ///< text the output must hold
    std::vector<std::string> absent;    ///< text it must not hold
    friend void PrintTo(const PlayCase& c, std::ostream* out) { *out << c.name; }
};

class PlayDevicesTest : public ::testing::TestWithParam<PlayCase> {
protected:
    PlayDevicesTest() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("quorrin-play-devices-" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    ~PlayDevicesTest() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_P(PlayDevicesTest, RunsWithTheDevicesItsModeChooses) {
    const PlayCase& c = GetParam();
    const fs::path output = dir / "output.txt";
    const std::string command = c.environment + " '" + QUORRIN_BINARY + "' play --data-dir '" + (dir / "data").string() + "' " + c.args +
                                " > '" + output.string() + "' 2>&1 < /dev/null";
    const int status = std::system(command.c_str());
    std::ifstream in(output);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << text;
    for (const std::string& s : c.present) EXPECT_NE(text.find(s), std::string::npos) << "missing '" << s << "' in:\n" << text;
    for (const std::string& s : c.absent) EXPECT_EQ(text.find(s), std::string::npos) << "unexpected '" << s << "' in:\n" << text;
}

// The messages are those the engine logs or prints when it starts (or fails to start) a device; the
// navigation mesh line shows that the game ran far enough, with its log on.
const char* const kNoDrivers = "SDL_VIDEODRIVER=no-such-driver SDL_AUDIODRIVER=no-such-driver";
// Mesa keeps a few allocations for the life of the process and unloads with SDL's video, so a
// sanitizer build of the binary would report them from an unnamed module; the test suites pin the
// driver instead (tests/support/gl_driver_leaks.cpp), which the binary does not. Other builds ignore it.
const char* const kDriverLeaksAllowed = "ASAN_OPTIONS=detect_leaks=0";
INSTANTIATE_TEST_SUITE_P(
    Modes, PlayDevicesTest,
    ::testing::Values(
        PlayCase{"HeadlessTouchesNoDevice", kNoDrivers, "--headless --frames 60", 0, {"Navigation mesh built"},
                 {"Window ", "Audio:", "Haptics:", "video driver"}},
        PlayCase{"WindowedOffscreenOpensTheWindowThroughSdl", std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + kDriverLeaksAllowed, "--frames 3", 0,
                 {"video driver offscreen"}, {"Audio:"}},
        PlayCase{"WindowedWithoutAVideoDriverStopsWithTheHint", kNoDrivers, "--frames 3", 3, {"--headless", "SDL_VIDEODRIVER=offscreen"}, {}},
        // SDL would fall back to its offscreen driver by itself and run an invisible game.
        PlayCase{"WindowedWithoutADisplayRefusesTheInvisibleFallback", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy",
                 "--frames 3", 3,
                 {"quorrin: Cannot open a window: there is no display (DISPLAY and WAYLAND_DISPLAY are not set), and SDL's offscreen video driver",
                  "--headless", "SDL_VIDEODRIVER=offscreen"},
                 {"Window "}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
