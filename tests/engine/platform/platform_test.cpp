/*
 * Checks how the platform service opens, refuses and closes windows, and what it does when there
 * is none. The fixtures differ only in the runtime options they pass on: headless, a real window,
 * or a 32 by 32 offscreen one. The platform is created when a test first asks the runtime for it,
 * and a windowed or offscreen one opens its window at that moment, so the environment has to be
 * set before then. Screen, Input and SDL's own state outlive a runtime, so tests that change the
 * screen's size or hold a key put it back themselves.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "tests/support/engine_test.h"

namespace {

using namespace Engine;

// Sets an environment variable for the life of the guard.
class ScopedEnv {
public:
    // Keeps the name pointer without copying it, so the name must outlive the guard, as a string
    // literal does. The old value is copied, because the setenv below may invalidate what getenv
    // returned.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        const char* old = std::getenv(name);
        _had = old != nullptr;
        if (old) _old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // The flag tells a variable that was set but empty from one that was not set: the first
        // gets its empty value back, the second is removed.
        if (_had) setenv(_name, _old.c_str(), 1);
        else unsetenv(_name);
    }

private:
    const char* _name;
    std::string _old;
    bool _had = false;
};

class PlatformTest : public Testing::EngineTest {
protected:
    explicit PlatformTest(RuntimeOptions options = {}) : EngineTest(std::move(options)) {}
};

class WindowedPlatformTest : public PlatformTest {
protected:
    // The options only ask for a window here. It opens when a test asks for the platform, which
    // leaves the test time to change the environment first.
    WindowedPlatformTest() : PlatformTest(Testing::DeviceOptions(DeviceMode::Window)) {}
};

class OffscreenPlatformTest : public PlatformTest {
protected:
    OffscreenPlatformTest() : PlatformTest(Testing::OffscreenOptions(32, 32)) {}
};

TEST_F(PlatformTest, HeadlessThePumpStillStartsEveryInputFrameWithoutTouchingSdl) {
    Platform& p = runtime.Service<Platform>();
    EXPECT_EQ(&runtime.Service<Platform>(), &p);  // one pump per runtime
    EXPECT_EQ(p.GetWindow(), nullptr);
    Input::InjectKey(Key::Return, true);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Return));
    // The second frame has no new event, so the down edge is gone while the key still counts as
    // held, because no release was injected.
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(Key::Return));
    EXPECT_TRUE(Input::GetKey(Key::Return));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // Return is still held at this point and would otherwise carry over into the next test that
    // reads Input.
    Input::Reset();
}

TEST_F(PlatformTest, AHeadlessRuntimeRefusesAWindowAndItsNullWindowReportsTheConfiguredScreen) {
    Platform& p = runtime.Service<Platform>();
    try {
        p.OpenWindow({});
        // Reached only if no exception came. ADD_FAILURE records the failure and lets the test go
        // on to its other checks.
        ADD_FAILURE() << "a headless runtime opened a window";
    } catch (const InvalidOperationError& e) {
        EXPECT_NE(std::string(e.what()).find("DeviceMode::Offscreen"), std::string::npos) << e.what();
    }
    Screen::SetSize(300, 600);
    Screen::SetSafeArea({0, 20, 300, 560});
    // The null window takes its size and safe area from Screen, so the 300 by 600 set after the
    // platform was made shows up here.
    EXPECT_EQ(p.Backend().Name(), "null");
    EXPECT_EQ(p.Backend().DrawableWidth(), 300);
    EXPECT_EQ(p.Backend().DrawableHeight(), 600);
    EXPECT_EQ(p.Backend().SafeArea(), (Rect{0, 20, 300, 560}));
    Frames(3);
    EXPECT_EQ(p.GetWindow(), nullptr);
    Screen::SetSize(1080, 1920);
    Screen::ResetSafeArea();
    // No subsystem at all: not video, not events, not the haptic or audio ones.
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

// `quorrin play --headless --window WxH --safe-area ...`: the null window reports the asked-for
// screen from the platform's creation on; without a safe area the whole screen is safe again.
TEST(HeadlessScreenTest, AHeadlessRuntimeReportsTheScreenItsOptionsGive) {
    struct Case {
        HeadlessScreen screen;
        Rect safe;
    };
    const Case cases[] = {
        {{540, 960, Rect{0, 40, 540, 880}}, {0, 40, 540, 880}},
        {{1080, 2340, std::nullopt}, {0, 0, 1080, 2340}},
    };
    // The first case must replace this rectangle with its own. The second gives no safe area, so
    // it must end with 0, 0, 1080, 2340 and not the 0, 40, 540, 880 that the first one left.
    Screen::SetSafeArea({1, 2, 3, 4});  // what an earlier run left behind
    for (const Case& c : cases) {
        RuntimeOptions options;
        options.headlessScreen = c.screen;
        // Made inside the loop body, so each runtime and its platform are gone before the next
        // case starts.
        Runtime runtime(options);
        Platform& p = runtime.Service<Platform>();
        EXPECT_EQ(Screen::Width(), c.screen.width);
        EXPECT_EQ(Screen::Height(), c.screen.height);
        EXPECT_EQ(Screen::SafeArea(), c.safe);
        EXPECT_EQ(p.Backend().DrawableWidth(), c.screen.width);
        EXPECT_EQ(p.Backend().DrawableHeight(), c.screen.height);
        EXPECT_EQ(p.Backend().SafeArea(), c.safe);
        EXPECT_EQ(p.GetWindow(), nullptr);
    }
    // Without the option a headless platform leaves the configured screen alone.
    Screen::SetSize(300, 600);
    {
        Runtime runtime;
        runtime.Service<Platform>();
        EXPECT_EQ(Screen::Width(), 300);
        // The safe area was last the whole of 1080 by 2340 and now is the whole of 300 by 600:
        // while no special area is set, it follows the screen's size.
        EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 300, 600}));
    }
    Screen::SetSize(1080, 1920);
    Screen::ResetSafeArea();
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

TEST_F(WindowedPlatformTest, AnUnusableVideoDriverGivesOneClearErrorWithAHint) {
    // Set before the platform is asked for, since SDL picks its video driver when video starts.
    ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
    try {
        runtime.Service<Platform>();  // a window runtime's platform opens its window at once
        ADD_FAILURE() << "a window opened without a video driver";
    } catch (const WindowError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("--headless"), std::string::npos) << m;
        EXPECT_NE(m.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << m;
    }
    // A platform that fails while being made is not kept as a service, and SDL's video is shut
    // down again, so nothing half-open remains.
    EXPECT_EQ(runtime.FindService<Platform>(), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(OffscreenPlatformTest, ClosingTheWindowTellsListenersFirstAndASecondWindowIsRefused) {
    Platform& p = runtime.Service<Platform>();
    WindowOptions o;
    o.width = o.height = 32;
    ASSERT_NE(p.GetWindow(), nullptr);
    // The offscreen options already opened a window when the platform was made, so this is the
    // second one.
    EXPECT_THROW(p.OpenWindow(o), InvalidOperationError);
    bool windowStillOpen = false;
    // The flag starts false, so finding it true afterwards proves both that the listener ran and
    // that the window still existed when it did.
    p.OnWindowClosing([&] { windowStillOpen = p.GetWindow() != nullptr; });
    p.CloseWindow();
    EXPECT_TRUE(windowStillOpen);
    EXPECT_EQ(p.GetWindow(), nullptr);
    EXPECT_EQ(p.Backend().Name(), "null");  // the pump goes on without a window
    Frames(1);
}

TEST_F(OffscreenPlatformTest, OffscreenUsesSdlsOffscreenDriverWhateverTheEnvironmentNames) {
    ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
    Platform& p = runtime.Service<Platform>();
    ASSERT_NE(p.GetWindow(), nullptr);
    EXPECT_EQ(p.Backend().Name(), "sdl");
    EXPECT_EQ(std::string_view(SDL_GetCurrentVideoDriver()), "offscreen");
    EXPECT_EQ(p.Backend().DrawableWidth(), 32);
    EXPECT_EQ(Screen::Width(), 32);
    // The override lasts only while video starts: afterwards the hint reads the environment again,
    // so a later window runtime still follows SDL_VIDEODRIVER.
    p.CloseWindow();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // SDL_GetHint falls back to the environment variable when no hint is set, so reading the bad
    // driver name here shows that the override is gone. The null check is needed because
    // std::string cannot be built from a null pointer.
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    EXPECT_EQ(std::string(hint ? hint : ""), "no-such-driver");
    Screen::SetSize(1080, 1920);
}

TEST_F(PlatformTest, UrlsAreOpenedOnlyForWebAddressesAndThroughTheHandler) {
    std::vector<std::string> opened;
    Platform& p = runtime.Service<Platform>();
    p.SetUrlHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(p.OpenUrl("https://example.org/terms"));
    EXPECT_FALSE(p.OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(p.OpenUrl("; rm -rf /"));
    // The two refused addresses never reached the handler: only the https one is in the list.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/terms"}));
}

// Two runtimes in a row: neither the handler nor what was opened carries over.
TEST(PlatformUrlTest, TheUrlHandlerBelongsToOneRuntimeAndHeadlessRunsOnlyRecordAddresses) {
    ScopedLogCapture log;
    std::vector<std::string> handled;
    {
        Runtime first;
        Platform& p = first.Service<Platform>();
        p.SetUrlHandler([&](const std::string& url) {
            // The list is declared outside both runtimes, so the captured reference stays valid
            // and the second runtime could be caught using the first one's handler.
            handled.push_back(url);
            return false;
        });
        // OpenUrl passes on the handler's answer, here false, and the null window records nothing
        // because the handler took the address.
        EXPECT_FALSE(p.OpenUrl("https://example.org/first"));
        EXPECT_TRUE(p.NullWindow().OpenedUrls().empty());
    }
    {
        Runtime second;
        Platform& p = second.Service<Platform>();
        // No handler is set on this runtime, so the null window records the address and the call
        // succeeds. Its list holds just this one, and the first handler's list does not grow.
        EXPECT_TRUE(p.OpenUrl("https://example.org/second"));
        EXPECT_EQ(p.NullWindow().OpenedUrls(), (std::vector<std::string>{"https://example.org/second"}));
    }
    EXPECT_EQ(handled, (std::vector<std::string>{"https://example.org/first"}));
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

}  // namespace
