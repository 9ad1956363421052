// What a recording and a replay need from Input: every frame's events seen as they apply, and a
// replay that alone reaches input and the screen while it owns them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "tests/support/engine_test.h"

namespace {

using namespace Engine;

// Input and Screen are static state shared by the tests in this process, so both ends of the
// fixture clear Input and the end puts the screen back to 1080 by 1920.
class InputObserverTest : public Testing::EngineTest {
protected:
    InputObserverTest() {
        Input::Reset();
        runtime.Service<Platform>();
    }
    ~InputObserverTest() override {
        Input::Reset();
        Screen::SetSize(1080, 1920);
        Screen::ResetSafeArea();
    }
};

TEST_F(InputObserverTest, TheObserverSeesEachFramesEventsInOrderAndEmptyFramesToo) {
    std::vector<std::vector<InputEvent>> frames;
    // The observer holds a reference to the local list and copies each frame's events into it, so
    // it has to be removed before the list goes out of scope.
    Input::SetObserver([&](const std::vector<InputEvent>& events) { frames.push_back(events); });
    Input::InjectPointer(0, {10, 20}, true);
    Input::InjectText("hé");
    Input::InjectKey(Key::Return, true);
    Frames(1);
    Frames(1);
    Input::InjectPointerMove(0, {11.5f, 20.25f});
    Frames(1);
    ASSERT_EQ(frames.size(), 3u);
    ASSERT_EQ(frames[0].size(), 3u);
    EXPECT_EQ(frames[0][0].kind, InputEvent::Kind::Pointer);
    EXPECT_TRUE(frames[0][0].down);
    EXPECT_EQ(frames[0][1].text, "hé");
    EXPECT_EQ(frames[0][2].key, Key::Return);
    // Nothing was injected before the second frame, yet the observer ran with an empty list, so an
    // index into the list is also a frame number.
    EXPECT_TRUE(frames[1].empty());
    ASSERT_EQ(frames[2].size(), 1u);
    EXPECT_EQ(frames[2][0].position.x, 11.5f);
    // The events still applied as before.
    EXPECT_TRUE(Input::GetKey(Key::Return));
    EXPECT_EQ(Input::PrimaryPointer()->position.y, 20.25f);
    // An empty function takes the observer away: the next frame leaves the count at 3.
    Input::SetObserver({});
    Frames(1);
    EXPECT_EQ(frames.size(), 3u);
}

TEST_F(InputObserverTest, WhileAReplayOwnsInputOnlyItsEventsAndItsScreenGetThrough) {
    Input::SetReplayOwnsInput(true);
    Screen::SetReplayed(540, 960, Rect{0, 40, 540, 880});
    Input::InjectKey(Key::Space, true);  // the window or the console: dropped
    Input::InjectScroll(2);
    // These three calls are ignored, so the screen stays 540 by 960 with its safe area at y 40.
    Screen::SetSize(800, 600);
    Screen::SetSafeArea(Rect{0, 0, 10, 10});
    Screen::ResetSafeArea();
    InputEvent press;
    press.kind = InputEvent::Kind::Key;
    press.key = Key::Escape;
    press.down = true;
    Input::InjectReplayed(press);
    Frames(1);
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_EQ(Input::ScrollDelta(), 0);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    EXPECT_EQ(Screen::SafeArea().y, 40);

    // Giving input back frees the screen too: with no separate call on Screen, the 800 by 600 size
    // now takes effect.
    Input::SetReplayOwnsInput(false);
    Input::InjectKey(Key::Space, true);
    Screen::SetSize(800, 600);
    Frames(1);
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_EQ(Screen::Width(), 800);
}

}  // namespace
