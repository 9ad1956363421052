// screenshot through a real renderer (SDL's offscreen driver, Mesa's software GL), driven by RunLine
// and beside a running loop. Skipped when no GL context can be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <chrono>
#include <string>

#include "engine/automation/console.h"
#include "engine/automation/console_service.h"
#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

namespace fs = std::filesystem;

class ConsoleScreenshotTest : public Testing::EngineTest {
protected:
    ConsoleScreenshotTest() : EngineTest(Testing::OffscreenOptions(120, 200)) {}
    void SetUp() override {
        Input::Reset();
        std::random_device rd;
        dir = fs::temp_directory_path() / ("quorrin-console-shot-" + std::to_string(rd()));
        fs::create_directories(dir);
        try {
            runtime.Service<Platform>();  // opens the offscreen window
        } catch (const WindowError& e) {
            GTEST_SKIP() << e.what();
        }
        runtime.Service<Renderer>();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Width and height from a PNG header, or 0x0 when the file is not a PNG.
    static std::string PngSize(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        unsigned char h[24] = {};
        in.read(reinterpret_cast<char*>(h), sizeof h);
        if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return "0x0";
        auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
        return std::to_string(be(16)) + "x" + std::to_string(be(20));
    }

    fs::path dir;
};

TEST_F(ConsoleScreenshotTest, RunLineDrawsAFrameAndWritesIt) {
    Automation::Console console(runtime);
    const fs::path file = dir / "menu shot.png";
    EXPECT_EQ(console.RunLine("screenshot " + file.string()), "ok 120x200 " + file.string());
    EXPECT_EQ(PngSize(file), "120x200");
    EXPECT_EQ(Time::FrameCount(), 1);
    const std::string answer = console.RunLine("screenshot " + (dir / "missing" / "x.png").string());
    EXPECT_EQ(answer.rfind("error: ", 0), 0u) << answer;
}

TEST_F(ConsoleScreenshotTest, FollowingAnswersAfterTheFrameWasDrawn) {
    std::istringstream script("screenshot " + (dir / "a.png").string() + "\nget frame\n");
    auto reader = std::make_unique<Automation::LineReader>(script);
    Automation::LineReader& r = *reader;
    for (int i = 0; i < 5000 && !r.Ended(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::ostringstream out;
    runtime.Service<Automation::ConsoleService>().Follow(std::move(reader), out);
    Frames(1);  // the command starts at the end of frame 1, whose drawing captures
    EXPECT_EQ(out.str(), "");
    Frames(1);
    EXPECT_EQ(out.str(), "ok 120x200 " + (dir / "a.png").string() + "\nok 2\n");
    EXPECT_EQ(PngSize(dir / "a.png"), "120x200");
}

}  // namespace
