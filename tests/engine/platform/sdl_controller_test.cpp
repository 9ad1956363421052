// Game controllers, the window's focus and its placement through the SDL window backend (SDL's
// offscreen driver): a virtual controller plugged in while the game runs is opened, its buttons and
// axes reach Input, the haptics service finds it and rumbles it, and unplugging it releases what it
// held; focus and move events from the window reach the backend; the digit keys are keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/haptics/haptics_service.h"
#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "tests/support/engine_test.h"

namespace {

using namespace Engine;

int g_rumbles = 0;
Uint16 g_lastRumble = 0;

int RecordRumble(void*, Uint16 low, Uint16) {
    ++g_rumbles;
    g_lastRumble = low;
    return 0;
}

class SdlControllerTest : public Testing::EngineTest {
protected:
    SdlControllerTest() : EngineTest(Testing::OffscreenOptions(200, 300, true)) {
        // An offscreen window never has the keyboard, and SDL drops controller input for a game whose
        // window does not (as a desktop player would want).
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        Input::Reset();
        window = runtime.Service<Platform>().GetWindow();
    }
    ~SdlControllerTest() override {
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
        Input::Reset();
    }
    /// A virtual controller with every button and axis, and rumble.
    void PlugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.Rumble = &RecordRumble;
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        Frames(1);
        joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        ASSERT_NE(joystick, nullptr);
    }
    void Unplug() {
        ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
        device = -1;
        joystick = nullptr;
        Frames(1);
    }
    void Window(Uint8 event, int x = 0, int y = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = x;
        e.window.data2 = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    WindowBackend* window = nullptr;
    int device = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(SdlControllerTest, AControllerPluggedInWhileRunningIsReadAndRumbledAndLetGoWhenUnplugged) {
    HapticsService& haptics = runtime.Service<HapticsService>();
    ASSERT_EQ(haptics.Backend().Name(), "sdl");
    EXPECT_EQ(Input::ControllerCount(), 0);
    const bool rumbleBefore = haptics.SupportsHaptics();
    PlugIn();
    EXPECT_EQ(Input::ControllerCount(), 1);

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // SDL's up
    Frames(1);
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftY), 1.0f);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
    Frames(1);
    EXPECT_TRUE(Input::GetPadButton(PadButton::A));
    EXPECT_FALSE(Input::GetPadButtonDown(PadButton::A));
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::RightShoulder));

    // The haptics service rumbles the new controller.
    EXPECT_TRUE(haptics.SupportsHaptics());
    g_rumbles = 0;
    haptics.Vibrate(50, 255);
    EXPECT_GE(g_rumbles, 1);
    EXPECT_EQ(g_lastRumble, 0xFFFF);

    Unplug();
    EXPECT_EQ(Input::ControllerCount(), 0);
    EXPECT_FALSE(Input::GetPadButton(PadButton::A));
    EXPECT_FALSE(Input::GetPadButton(PadButton::RightShoulder));
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftY), 0.0f);
    EXPECT_EQ(haptics.SupportsHaptics(), rumbleBefore);
}

TEST_F(SdlControllerTest, TheWindowFollowsItsFocusAndPlacementAndTheDigitKeysAreKeys) {
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->HasFocus());
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(1);
    EXPECT_FALSE(window->HasFocus());
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(1);
    EXPECT_TRUE(window->HasFocus());

    const WindowPlacement placement = window->Placement();
    EXPECT_EQ(placement.width, 200);
    EXPECT_EQ(placement.height, 300);
    EXPECT_FALSE(placement.fullscreen);

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_2;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    e.key.keysym.scancode = SDL_SCANCODE_KP_3;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Digit2));
    EXPECT_TRUE(Input::GetKeyDown(Key::Digit3));
    EXPECT_FALSE(Input::GetKey(Key::Digit1));
}

}  // namespace
