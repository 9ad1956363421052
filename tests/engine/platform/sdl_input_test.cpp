// Synthetic SDL events through the window backend (SDL's offscreen driver).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "tests/support/engine_test.h"

namespace {

using namespace Engine;

// Width and height differ so that a mix-up of the two axes shows in the results.
constexpr int kW = 100, kH = 200;

RuntimeOptions WindowWithSafeArea() {
    RuntimeOptions o = Testing::OffscreenOptions(kW, kH);
    o.window.safeArea = Rect{0, 10, 100, 170};
    return o;
}

// Feeds Input through SDL's event queue instead of the Inject calls: the helpers queue an event,
// and the next Frames call lets the window backend translate it. Input is static, so it is reset
// before and after each test.
class SdlInputTest : public Testing::EngineTest {
protected:
    SdlInputTest() : EngineTest(WindowWithSafeArea()) {
        Input::Reset();
        // The finger tests need two pointers at once. The test for a single finger turns this off
        // itself.
        Input::SetMultiTouchEnabled(true);
        window = runtime.Service<Platform>().GetWindow();
    }
    ~SdlInputTest() override { Input::Reset(); }

    // SDL copies the event into its queue, so a local one is enough, and returns 1 when it was
    // queued. A failed ASSERT here leaves only this helper, not the calling test.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // This helper's name hides the engine's Key inside the fixture, which is why the tests write
    // Engine::Key::Space in full.
    static void Key(SDL_Scancode sc, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = sc;
        Push(e);
    }
    static void MouseButton(int x, int y, bool down, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    static void MouseMove(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        Push(e);
    }
    // SDL gives finger positions as fractions of the window from its top left, 0 to 1, not as
    // pixels.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    WindowBackend* window = nullptr;
};

TEST_F(SdlInputTest, WindowSetsScreenSizeAndPreviewSafeArea) {
    EXPECT_EQ(Screen::Width(), kW);
    EXPECT_EQ(Screen::Height(), kH);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 10, 100, 170}));
    EXPECT_EQ(window->DrawableWidth(), kW);
}

TEST_F(SdlInputTest, KeysGoDownAreHeldAndGoUpFrameByFrame) {
    struct FrameStep {
        std::vector<std::pair<SDL_Scancode, bool>> events;
        bool down, held, up;
    };
    // Auto-repeat while held changes nothing; down and up in one frame still shows both edges.
    const std::vector<FrameStep> steps = {
        {{{SDL_SCANCODE_SPACE, true}}, true, true, false},
        {{}, false, true, false},
        {{{SDL_SCANCODE_SPACE, false}}, false, false, true},
        {{}, false, false, false},
        {{{SDL_SCANCODE_SPACE, true}, {SDL_SCANCODE_SPACE, false}}, true, false, true},
    };
    // The rows build on each other: the release in row 2 ends the press from row 0, so their order
    // matters.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        for (auto [sc, d] : steps[i].events) Key(sc, d);
        // Row 1 expects no down edge, so a repeat taken for a new press would fail here.
        if (i == 1) Key(SDL_SCANCODE_SPACE, true, true);
        Frames(1);
        EXPECT_EQ(Input::GetKeyDown(Engine::Key::Space), steps[i].down) << "frame " << i;
        EXPECT_EQ(Input::GetKey(Engine::Key::Space), steps[i].held) << "frame " << i;
        EXPECT_EQ(Input::GetKeyUp(Engine::Key::Space), steps[i].up) << "frame " << i;
    }
    Key(SDL_SCANCODE_RETURN, true);
    // Both Enter keys map to Return, so letting go of the keypad one ends the press made by the
    // main one, and the frame shows both edges.
    Key(SDL_SCANCODE_KP_ENTER, false);
    Key(SDL_SCANCODE_A, true);  // unmapped keys are ignored
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(Engine::Key::Return));
    EXPECT_TRUE(Input::GetKeyUp(Engine::Key::Return));
}

TEST_F(SdlInputTest, MousePositionsArePixelsFromTheBottomLeft) {
    MouseButton(10, 20, true);
    Frames(1);
    const PointerState* p = Input::PrimaryPointer();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->id, 0);
    EXPECT_TRUE(p->pressedThisFrame);
    EXPECT_TRUE(p->held);
    EXPECT_FLOAT_EQ(p->position.x, 10.5f);
    // SDL counts y from the top and the engine from the bottom, and half a pixel moves the point
    // to the pixel's centre: 200 - 20.5 = 179.5.
    EXPECT_FLOAT_EQ(p->position.y, kH - 20.5f);

    MouseMove(30, 20);
    Frames(1);
    p = Input::PrimaryPointer();
    EXPECT_FALSE(p->pressedThisFrame);
    EXPECT_FLOAT_EQ(p->delta.x, 20);
    EXPECT_FLOAT_EQ(p->delta.y, 0);

    MouseButton(30, 20, false);
    MouseButton(50, 50, true, 0, SDL_BUTTON_RIGHT);         // other buttons are not the pointer
    MouseButton(50, 50, true, SDL_TOUCH_MOUSEID);            // nor mouse events made from touches
    Frames(1);
    // The right button and the mouse event made from a touch added no pointer. The released one
    // stays listed for this frame so its release can be read, and is gone in the next.
    ASSERT_EQ(Input::Pointers().size(), 1u);
    EXPECT_TRUE(Input::Pointers()[0].releasedThisFrame);
    EXPECT_FALSE(Input::Pointers()[0].held);
    Frames(1);
    EXPECT_TRUE(Input::Pointers().empty());
}

TEST_F(SdlInputTest, FingersBecomePointersWhenMultiTouchIsOn) {
    Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 91, 0.75f, 0.5f);
    Frames(1);
    ASSERT_EQ(Input::Pointers().size(), 2u);
    EXPECT_EQ(Input::Pointers()[0].id, 0);
    // 0.25 of 100 is 25, and 0.25 down from the top of 200 is 150 from the bottom. Fractions get
    // no half pixel added.
    EXPECT_EQ(Input::Pointers()[0].position, (Vec2{25, 150}));
    EXPECT_EQ(Input::Pointers()[1].id, 1);
    EXPECT_EQ(Input::Pointers()[1].position, (Vec2{75, 100}));

    Finger(SDL_FINGERUP, 77, 0.25f, 0.25f);
    Finger(SDL_FINGERMOTION, 91, 0.75f, 0.25f);
    Frames(1);
    EXPECT_TRUE(Input::Pointers()[0].releasedThisFrame);
    // The second finger went from 0.5 to 0.25 of the height, which is from 100 to 150 counted from
    // the bottom, so moving up gives a positive y. It keeps its place although the first finger
    // was lifted.
    EXPECT_EQ(Input::Pointers()[1].delta, (Vec2{0, 50}));
    // One more frame lets the released pointer leave the list, so that id 0 is free again.
    Frames(1);
    // The freed slot is the next finger's.
    Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    Frames(1);
    ASSERT_EQ(Input::Pointers().size(), 2u);
    // The new finger has SDL id 5 but takes pointer id 0 and is listed before the older finger,
    // which still has id 1.
    EXPECT_EQ(Input::Pointers()[0].id, 0);
    EXPECT_TRUE(Input::Pointers()[0].pressedThisFrame);
}

TEST_F(SdlInputTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    Input::SetMultiTouchEnabled(false);
    Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
    Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f);
    Frames(1);
    ASSERT_EQ(Input::Pointers().size(), 1u);
    EXPECT_EQ(Input::Pointers()[0].id, 0);
}

TEST_F(SdlInputTest, TypedTextArrivesForTheFrame) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event's text is a fixed array, so snprintf keeps within its size and ends it with a
    // zero. The two escaped bytes are é in UTF-8.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "h\xC3\xA9");
    Push(e);
    Frames(1);
    EXPECT_EQ(Input::TextThisFrame(), "h\xC3\xA9");
    Frames(1);
    EXPECT_EQ(Input::TextThisFrame(), "");
}

TEST_F(SdlInputTest, ClosingTheWindowRequestsQuit) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(e);
    // Pushing the event only queues it. The quit request appears once a frame has read the queue.
    EXPECT_FALSE(Loop().QuitRequested());
    Frames(1);
    EXPECT_TRUE(Loop().QuitRequested());
}

TEST_F(SdlInputTest, F11TogglesFullscreenAndEscapeOnlyLeavesIt) {
    Key(SDL_SCANCODE_ESCAPE, true);
    Frames(1);
    EXPECT_FALSE(window->IsFullscreen());
    EXPECT_FALSE(Loop().QuitRequested());  // Escape never quits
    EXPECT_TRUE(Input::GetKeyDown(Engine::Key::Escape));
    Key(SDL_SCANCODE_F11, true);
    Frames(1);
    EXPECT_TRUE(window->IsFullscreen());
    // In fullscreen the same key leaves it, whereas in the window above it was just a key press.
    Key(SDL_SCANCODE_ESCAPE, true);
    Frames(1);
    EXPECT_FALSE(window->IsFullscreen());
    // The window starts this frame out of fullscreen. The first press turns it on, the release
    // does nothing and the second press turns it off, so both presses in one frame must count.
    Key(SDL_SCANCODE_F11, true);
    Key(SDL_SCANCODE_F11, false);
    Key(SDL_SCANCODE_F11, true);
    Frames(1);
    EXPECT_FALSE(window->IsFullscreen());  // toggled twice
}

}  // namespace
