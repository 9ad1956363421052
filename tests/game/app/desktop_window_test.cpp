// The desktop window's side of the game: losing the focus pauses the round and getting it back
// restores its speed (not a speed set meanwhile); the window's placement goes through its file, and a
// file that does not hold a sensible placement is ignored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/runtime_options.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "game/app/desktop_window.h"
#include "tests/support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using Oskerra::Quorrin::AppCore::FocusPause;
namespace WindowSettings = Oskerra::Quorrin::AppCore::WindowSettings;

class FocusPauseTest : public Testing::EngineTest {};

TEST_F(FocusPauseTest, LosingTheFocusStopsTimeAndRegainingItRestoresTheSpeed) {
    FocusPause pause;
    Engine::Time::SetTimeScale(1.5f);
    pause.Follow(true);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.5f);
    pause.Follow(false);
    EXPECT_TRUE(pause.Paused());
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    pause.Follow(false);  // still away: the remembered speed is not overwritten by the pause's 0
    pause.Follow(true);
    EXPECT_FALSE(pause.Paused());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.5f);
}

TEST_F(FocusPauseTest, ASpeedSetWhileAwayIsKept) {
    FocusPause pause;
    Engine::Time::SetTimeScale(2.0f);
    pause.Follow(false);
    Engine::Time::SetTimeScale(1.0f);  // a round ended and reset the speed meanwhile
    pause.Follow(true);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(FocusPauseTest, TheBootedGameFollowsTheHeadlessWindowsFocus) {
    Oskerra::Quorrin::AppCore::FollowWindowFocus(runtime);
    Engine::Time::SetTimeScale(2.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 2.0f);
    runtime.Service<Engine::Platform>().NullWindow().SetFocused(false);
    Frames(1);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    runtime.Service<Engine::Platform>().NullWindow().SetFocused(true);
    Frames(1);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 2.0f);
}

class WindowSettingsTest : public ::testing::Test {
protected:
    WindowSettingsTest() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("quorrin-window-settings-" + std::to_string(rd()));
    }
    ~WindowSettingsTest() override { fs::remove_all(dir); }
    void Write(const std::string& text) {
        fs::create_directories(dir);
        std::ofstream(file()) << text;
    }
    std::string file() const { return WindowSettings::FileIn(dir.string()); }
    fs::path dir;
};

TEST_F(WindowSettingsTest, APlacementSavedIsThePlacementLoadedAndOpenedWith) {
    EXPECT_FALSE(WindowSettings::Load(file()));  // nothing stored yet
    const Engine::WindowPlacement placement{120, -40, 800, 1200, true};
    ASSERT_TRUE(WindowSettings::Save(file(), placement));  // the folder is created
    EXPECT_FALSE(fs::exists(file() + ".tmp"));
    EXPECT_EQ(WindowSettings::Load(file()), placement);
    ASSERT_TRUE(WindowSettings::Save(file(), {0, 0, 540, 960, false}));
    EXPECT_EQ(WindowSettings::Load(file()), (Engine::WindowPlacement{0, 0, 540, 960, false}));

    Engine::WindowOptions options;
    WindowSettings::Apply(placement, options);
    EXPECT_EQ(options.width, 800);
    EXPECT_EQ(options.height, 1200);
    EXPECT_EQ(options.x, 120);
    EXPECT_EQ(options.y, -40);
    EXPECT_TRUE(options.fullscreen);
}

TEST_F(WindowSettingsTest, AFileWithoutASensiblePlacementIsIgnored) {
    const char* const broken[] = {
        "",
        "10 10 800 600 0\n",                          // no header
        "window-placement 2\n10 10 800 600 0\n",      // another format
        "window-placement 1\n10 10 800\n",            // cut short, as a crash while writing would
        "window-placement 1\n10 10 20 600 0\n",       // too narrow to be a window
        "window-placement 1\n10 10 800 99999 0\n",    // taller than any display
        "window-placement 1\n10 10 800 600 2\n",      // fullscreen is 0 or 1
        "window-placement 1\nten 10 800 600 0\n",
    };
    for (const char* text : broken) {
        Write(text);
        EXPECT_FALSE(WindowSettings::Load(file())) << '"' << text << '"';
    }
    Write("window-placement 1\n10 10 800 600 0\n");
    EXPECT_TRUE(WindowSettings::Load(file()));
}

TEST_F(WindowSettingsTest, AFolderThatCannotBeWrittenIsReportedAsAFailure) {
    Write("x");
    // The data folder's place is taken by a file.
    EXPECT_FALSE(WindowSettings::Save(file() + "/inner/window.txt", {0, 0, 540, 960, false}));
}

}  // namespace
