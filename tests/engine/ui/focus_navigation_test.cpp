// Focus navigation: the ring appears with the first direction or A (not with Return), starts on the
// screen's default widget, moves to the nearest widget in a direction, repeats while a direction is
// held, presses with Return or A, steps a slider sideways, skips what a pop-up covers and comes back
// when it goes, hides on a pointer press, and is drawn over everything.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/reactive/subscription_bag.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/focus_default.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_renderer.h"
#include "tests/engine/ui/ui_test.h"

using namespace Engine;

namespace {

class FocusNavigationTest : public UiTesting::UiTest {
protected:
    FocusNavigationTest() {
        canvas = MakeCanvas();
        // A 3 x 2 grid of buttons, rows at y = +300 and -300 around the centre, columns 400 apart:
        //   A B C
        //   D E F
        const char* names[] = {"A", "B", "C", "D", "E", "F"};
        for (int i = 0; i < 6; ++i) Add(names[i], canvas, {float(i % 3 - 1) * 400, i < 3 ? 300.0f : -300.0f});
        Frames(1);
    }
    Button* Add(const std::string& name, SceneObject* parent, Vec2 at, Vec2 size = {300, 160}) {
        Image* image = MakeImage(name, parent, at, size);
        auto* b = image->GetSceneObject().AddComponent<Button>();
        b->OnClick().Subscribe([this, name] { clicks.push_back(name); }).AddTo(bag);
        buttons[name] = b;
        return b;
    }
    FocusNavigator& Navigator() { return *FocusNavigator::Current(); }
    std::string FocusedName() { return Navigator().RingShown() ? Navigator().Focused()->Name() : "hidden"; }
    void Key(Engine::Key k) {
        Input::InjectKey(k, true);
        Frames(1);
        Input::InjectKey(k, false);
        Frames(1);
    }
    void Pad(PadButton b) {
        Input::InjectPadButton(b, true);
        Frames(1);
        Input::InjectPadButton(b, false);
        Frames(1);
    }

    SceneObject* canvas = nullptr;
    std::map<std::string, Button*> buttons;
    std::vector<std::string> clicks;
    SubscriptionBag bag;
};

TEST_F(FocusNavigationTest, TheFirstDirectionShowsTheRingOnTheDefaultAndTheNextOnesMoveIt) {
    buttons["E"]->GetSceneObject().AddComponent<FocusDefault>()->SetPriority(2);
    buttons["C"]->GetSceneObject().AddComponent<FocusDefault>()->SetPriority(1);
    EXPECT_EQ(FocusedName(), "hidden");
    EXPECT_FALSE(FocusNavigator::InUseNow());
    Key(Key::Down);  // shows the ring where it starts, without moving it
    EXPECT_EQ(FocusedName(), "E");
    EXPECT_TRUE(FocusNavigator::InUseNow());
    struct Step {
        Engine::Key key;
        const char* to;
    };
    const Step steps[] = {{Key::Left, "D"}, {Key::Left, "D"}, {Key::Up, "A"}, {Key::Right, "B"}, {Key::Right, "C"},
                          {Key::Down, "F"}, {Key::Down, "F"}, {Key::Left, "E"}, {Key::Up, "B"}};
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(FocusedName(), s.to);
    }
    // Tab reads on, wrapping after the last.
    const char* reading[] = {"C", "D", "E", "F", "A"};
    for (const char* name : reading) {
        Key(Key::Tab);
        EXPECT_EQ(FocusedName(), name);
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusNavigationTest, ControllerDirectionsAndAPressAsClicksWhileReturnWaitsForTheRing) {
    Key(Key::Return);  // a hidden ring leaves Return alone
    EXPECT_EQ(FocusedName(), "hidden");
    EXPECT_TRUE(clicks.empty());
    Pad(PadButton::A);  // A shows the ring (on the top-left widget: no default is marked)
    EXPECT_EQ(FocusedName(), "A");
    EXPECT_TRUE(clicks.empty());
    Pad(PadButton::DPadRight);
    Pad(PadButton::DPadDown);
    EXPECT_EQ(FocusedName(), "E");
    Pad(PadButton::A);
    Key(Key::Return);
    EXPECT_EQ(clicks, (std::vector<std::string>{"E", "E"}));
    // The stick leans, comes back to the centre, and leans again.
    Input::InjectPadAxis(PadAxis::LeftX, -0.9f);
    Frames(1);
    EXPECT_EQ(FocusedName(), "D");
    Input::InjectPadAxis(PadAxis::LeftX, 0);
    Input::InjectPadAxis(PadAxis::LeftY, 0.8f);
    Frames(1);
    EXPECT_EQ(FocusedName(), "A");
    Input::InjectPadAxis(PadAxis::LeftY, 0.1f);
    Frames(1);
    // A button the player cannot use now is still reached, and pressing it does nothing.
    buttons["B"]->SetInteractable(false);
    Pad(PadButton::DPadRight);
    EXPECT_EQ(FocusedName(), "B");
    Pad(PadButton::A);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(FocusNavigationTest, AHeldDirectionMovesAgainAfterADelayThenAtAnInterval) {
    for (int i = 0; i < 6; ++i) Add("R" + std::to_string(i), canvas, {-500.0f + 200 * i, -800}, {150, 100});
    Frames(1);
    ASSERT_TRUE(Navigator().Focus(&buttons["R0"]->GetSceneObject()));
    Input::InjectPadButton(PadButton::DPadRight, true);
    std::vector<std::pair<int, std::string>> moves;  // frame since the press, focused widget
    std::string last = "R0";
    for (int frame = 1; frame <= 60; ++frame) {
        Frames(1);
        if (FocusedName() != last) moves.emplace_back(frame, last = FocusedName());
    }
    Input::InjectPadButton(PadButton::DPadRight, false);
    // At once, after 0.4 s, then every 0.15 s (9 frames at 60 per second): R5 is the last one.
    ASSERT_EQ(moves.size(), 5u);
    EXPECT_EQ(moves[0], (std::pair<int, std::string>{1, "R1"}));
    EXPECT_NEAR(moves[1].first, 1 + 24, 1);
    EXPECT_NEAR(moves[2].first - moves[1].first, 9, 1);
    EXPECT_EQ(moves[4].second, "R5");
}

TEST_F(FocusNavigationTest, APopUpTakesTheFocusAndGivesItBackWhenItGoes) {
    ASSERT_TRUE(Navigator().Focus(&buttons["F"]->GetSceneObject()));
    SceneObject* popUp = MakeCanvas("PopUp", 10);
    MakeCover("Shade", popUp);
    Add("Close", popUp, {0, -200});
    Add("Ok", popUp, {0, 100});
    buttons["Close"]->GetSceneObject().AddComponent<FocusDefault>();
    Frames(2);
    EXPECT_EQ(FocusedName(), "Close");
    EXPECT_FALSE(Navigator().IsFocusable(buttons["E"]->GetSceneObject()));  // under the shade
    Key(Key::Up);
    EXPECT_EQ(FocusedName(), "Ok");
    Key(Key::Up);
    EXPECT_EQ(FocusedName(), "Ok");  // nothing above it on the pop-up, and nothing below it counts
    popUp->SetActive(false);
    Frames(2);
    EXPECT_EQ(FocusedName(), "F");
    // A canvas group that stops interaction takes its widgets out as well.
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    EXPECT_TRUE(Navigator().Focusable().empty());
}

TEST_F(FocusNavigationTest, APointerPressHidesTheRingAndTheNextKeyShowsItWhereItWas) {
    ASSERT_TRUE(Navigator().Focus(&buttons["C"]->GetSceneObject()));
    Tap({100, 100});
    EXPECT_EQ(FocusedName(), "hidden");
    Key(Key::Down);
    EXPECT_EQ(FocusedName(), "C");
}

TEST_F(FocusNavigationTest, SidewaysStepsAFocusedSliderAndUpAndDownLeaveIt) {
    SceneObject* track = MakeElement("Track", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -800}, {600, 60});
    track->AddComponent<Image>();
    auto* slider = track->AddComponent<Slider>();
    slider->SetValueWithoutNotify(0.5f);
    std::vector<float> values;
    slider->OnValueChanged().Subscribe([&values](float v) { values.push_back(v); }).AddTo(bag);
    Frames(1);
    ASSERT_TRUE(Navigator().Focus(track));
    Key(Key::Right);
    Key(Key::Right);
    Pad(PadButton::DPadLeft);
    EXPECT_EQ(FocusedName(), "Track");
    ASSERT_EQ(values.size(), 3u);
    EXPECT_FLOAT_EQ(values[0], 0.6f);
    EXPECT_FLOAT_EQ(values[1], 0.7f);
    EXPECT_FLOAT_EQ(values[2], 0.6f);
    Key(Key::Up);
    EXPECT_EQ(FocusedName(), "E");
    // A press on the track sets the value from the pointer.
    const Rect r = Rt(track).ScreenRect();
    Tap({r.x + r.width * 0.25f, r.y + r.height / 2});
    EXPECT_NEAR(slider->Value(), 0.25f, 0.01f);
}

TEST_F(FocusNavigationTest, TheRingIsDrawnOverEveryCanvasAroundTheFocusedWidget) {
    SceneObject* top = MakeCanvas("Top", 5);
    MakeImage("Badge", top, {0, 0}, {100, 100})->SetRaycastTarget(false);
    ASSERT_TRUE(Navigator().Focus(&buttons["B"]->GetSceneObject()));
    runtime.Service<UiRenderer>().Draw();
    const auto& quads = Batch().ScreenQuads();
    // Each grid button and the badge, then the ring's two frames of four bars.
    ASSERT_EQ(quads.size(), 7u + 8u);
    const Rect ring = Navigator().RingRect();
    const Rect b = Rt(&buttons["B"]->GetSceneObject()).ScreenRect();
    EXPECT_LT(ring.x, b.x);
    EXPECT_GT(ring.x + ring.width, b.x + b.width);
    const auto& last = quads.back();
    EXPECT_EQ(last.v[0].color, Color::White());
    EXPECT_GE(last.v[0].position.x, ring.x);
    Navigator().HideRing();
    runtime.Service<UiRenderer>().Draw();
    EXPECT_EQ(Batch().ScreenQuads().size(), 7u);
}

}  // namespace
