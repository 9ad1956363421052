#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "engine/platform/window.h"
#include "tests/support/engine_test.h"

namespace {

using namespace Engine;

class PlatformTest : public Testing::EngineTest {};

TEST_F(PlatformTest, HeadlessThePumpStillStartsEveryInputFrameWithoutTouchingSdl) {
    Platform& p = runtime.Service<Platform>();
    EXPECT_EQ(&runtime.Service<Platform>(), &p);  // one pump per runtime
    EXPECT_EQ(p.GetWindow(), nullptr);
    Input::InjectKey(Key::Return, true);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Return));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(Key::Return));
    EXPECT_TRUE(Input::GetKey(Key::Return));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    Input::Reset();
}

TEST_F(PlatformTest, AnUnusableVideoDriverGivesOneClearErrorWithAHint) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    Platform& p = runtime.Service<Platform>();
    try {
        p.OpenWindow({});
        ADD_FAILURE() << "a window opened without a video driver";
    } catch (const WindowError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("--headless"), std::string::npos) << m;
        EXPECT_NE(m.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << m;
    }
    if (old) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(p.GetWindow(), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(PlatformTest, ClosingTheWindowTellsListenersFirstAndASecondWindowIsRefused) {
    Platform& p = runtime.Service<Platform>();
    WindowOptions o;
    o.width = o.height = 32;
    p.OpenWindow(o);
    EXPECT_THROW(p.OpenWindow(o), InvalidOperationError);
    bool windowStillOpen = false;
    p.OnWindowClosing([&] { windowStillOpen = p.GetWindow() != nullptr; });
    p.CloseWindow();
    EXPECT_TRUE(windowStillOpen);
    EXPECT_EQ(p.GetWindow(), nullptr);
}

TEST_F(PlatformTest, UrlsAreOpenedOnlyForWebAddressesAndThroughTheHandler) {
    std::vector<std::string> opened;
    Platform::SetUrlHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(Platform::OpenUrl("https://example.org/terms"));
    EXPECT_FALSE(Platform::OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(Platform::OpenUrl("; rm -rf /"));
    Platform::SetUrlHandler(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/terms"}));
}

}  // namespace
