// MInput gestures from synthetic pointer events: injected into Engine::Input and raycast by the event
// system onto the full-screen surface, or fired straight at the surface's pointer events.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/platform/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "framework/modules/input/m_input.h"
#include "tests/support/engine_test.h"

using Engine::Vec2;
using Trevalo::Modules::Input::MInput;

namespace {

class GesturesTest : public Testing::EngineTest {
  protected:
    GesturesTest() {
        Engine::Input::Reset();
        Engine::Screen::SetSize(1080, 1920);
        Loop().AddHandler(Engine::FramePhase::Input, [] { Engine::Input::BeginFrame(); });
    }
    ~GesturesTest() override { Engine::Input::Reset(); }

    /// The canvas with its full-screen surface, and the manager bound to it.
    MInput& Place(const MInput::Settings& settings = {}, Vec2 presetAnchor = {}) {
        Engine::SceneObject* canvas = World().CreateObject("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::CanvasScaler>();
        Engine::SceneObject* surface = World().CreateObject("InputSurface", &canvas->GetTransform());
        surface->AddComponent<Engine::RectTransform>()->FillParent();
        auto* image = surface->AddComponent<Engine::Image>();
        _events = surface->AddComponent<Engine::PointerEvents>();
        Engine::SceneObject* anchor = World().CreateObject("Anchor", &canvas->GetTransform());
        auto* anchorRect = anchor->AddComponent<Engine::RectTransform>();
        anchorRect->SetAnchoredPosition(presetAnchor);

        Engine::SceneObject* o = World().CreateObject("Input");
        o->SetActive(false);
        input = o->AddComponent<MInput>();
        input->SetInputImage(image);
        input->SetPresetAnchor(anchorRect);
        input->ApplySettings(settings);
        o->SetActive(true);
        EXPECT_EQ(Trevalo::Core::ManagersCore::Managers::Resolve<MInput>(), input);
        return *input;
    }

    // Through the event system, one frame each.
    void Down(Vec2 p) { Engine::Input::InjectPointer(0, p, true), Frames(1); }
    void MoveTo(Vec2 p) { Engine::Input::InjectPointerMove(0, p), Frames(1); }
    void Up(Vec2 p) { Engine::Input::InjectPointer(0, p, false), Frames(1); }

    // Straight at the surface, within the current frame.
    Engine::PointerEventData Event(Vec2 p) {
        Engine::PointerEventData e;
        e.position = p;
        e.delta = p - _last;
        _last = p;
        return e;
    }
    void FireDown(Vec2 p) { _last = p, _events->WhenPointerDown(Event(p)); }
    void FireBegin(Vec2 p) { _events->WhenDragBegin(Event(p)); }
    void FireDrag(Vec2 p) { _events->WhenDrag(Event(p)); }
    void FireEnd(Vec2 p) { _events->WhenDragEnd(Event(p)); }
    void FireUp(Vec2 p) { _events->WhenPointerUp(Event(p)); }

    /// Counts the swipes of each direction.
    struct Swipes {
        int right = 0, left = 0, up = 0, down = 0;
        int Total() const { return right + left + up + down; }
    };
    Swipes& CountSwipes() {
        input->OnSwipeRight.Subscribe([this] { ++swipes.right; });
        input->OnSwipeLeft.Subscribe([this] { ++swipes.left; });
        input->OnSwipeUp.Subscribe([this] { ++swipes.up; });
        input->OnSwipeDown.Subscribe([this] { ++swipes.down; });
        return swipes;
    }
    /// Drags (injected) from `from` to `to` in steps of `step` pixels along x, one frame each; gives
    /// the x of each step at which the swipe total grew.
    std::vector<float> DragX(float from, float to, float step, float y = 900) {
        std::vector<float> at;
        const float dir = to > from ? 1.0f : -1.0f;
        for (float x = from + dir * step; dir * (to - x) >= 0; x += dir * step) {
            const int before = swipes.Total();
            MoveTo({x, y});
            if (swipes.Total() != before) at.push_back(x);
        }
        return at;
    }

    MInput* input = nullptr;
    Swipes swipes;

  private:
    Engine::PointerEvents* _events = nullptr;
    Vec2 _last;
};

TEST_F(GesturesTest, ATapIsOnTheRightHalfOnlyBeyondHalfTheScreenWidth) {
    Place();
    int taps = 0, left = 0, right = 0;
    std::vector<Vec2> positions;
    input->OnTap.Subscribe([&] { ++taps; });
    input->OnLeftTap.Subscribe([&] { ++left; });
    input->OnRightTap.Subscribe([&] { ++right; });
    input->OnTapWithPosition.Subscribe([&](const Vec2& p) { positions.push_back(p); });
    const struct {
        float x;
        int left, right;
    } cases[] = {{540, 1, 0}, {541, 1, 1}, {3, 2, 1}, {1079, 2, 2}};
    for (const auto& c : cases) {
        Down({c.x, 500});
        Up({c.x, 500});
        EXPECT_EQ(left, c.left) << c.x;
        EXPECT_EQ(right, c.right) << c.x;
    }
    EXPECT_EQ(taps, 4);
    EXPECT_EQ(positions, (std::vector<Vec2>{{540, 500}, {541, 500}, {3, 500}, {1079, 500}}));
}

TEST_F(GesturesTest, ADragAcross1100PixelsOfA1080WideScreenSwipesTwice) {
    Place();
    CountSwipes();
    Down({0, 900});
    // 324 px for the first swipe, 486 more for the second; the third would need 1306.
    EXPECT_EQ(DragX(0, 1100, 10), (std::vector<float>{330, 820}));
    EXPECT_EQ(swipes.right, 2);
    Up({1100, 900});
}

TEST_F(GesturesTest, TheFirstHorizontalSwipeNeedsExactlyThirtyPercentOfTheWidth) {
    Place();
    CountSwipes();
    const struct {
        float travel;
        int swipes;
    } cases[] = {{323, 0}, {324, 1}, {-323, 0}, {-324, 1}};
    for (const auto& c : cases) {
        swipes = {};
        FireDown({500, 900});
        FireBegin({500, 900});
        FireDrag({500 + c.travel, 900});
        FireEnd({500 + c.travel, 900});
        FireUp({500 + c.travel, 900});
        EXPECT_EQ(c.travel > 0 ? swipes.right : swipes.left, c.swipes) << c.travel;
        EXPECT_EQ(swipes.Total(), c.swipes) << c.travel;
    }
}

TEST_F(GesturesTest, AReversalRestartsTheMeasurementWhereTheDragTurned) {
    Place();
    CountSwipes();
    Down({700, 900});
    EXPECT_TRUE(DragX(700, 900, 20).empty());  // 200 px: no swipe yet
    // Measured from 900, not from 700: the left swipe comes at 576 or below.
    EXPECT_EQ(DragX(900, 300, 20), (std::vector<float>{560}));
    EXPECT_EQ(swipes.left, 1);
}

TEST_F(GesturesTest, ZeroSecondVerticalSensitivityLeavesOneVerticalSwipePerScreenHeight) {
    const struct {
        float secondSensitivity;
        int swipes;
    } cases[] = {{0.55f, 4}, {0, 1}};
    for (const auto& c : cases) {
        MInput::Settings s;
        s.secondVerticalSwipeSensitivity = c.secondSensitivity;
        Place(s);
        CountSwipes();
        swipes = {};
        FireDown({540, 0});
        FireBegin({540, 0});
        for (float y = 20; y <= 1900; y += 20) FireDrag({540, y});
        // 324 px for the first (30 % of the width, not the height), then 486 each, or the full
        // screen height (1920) with sensitivity 0.
        EXPECT_EQ(swipes.up, c.swipes) << c.secondSensitivity;
        FireEnd({540, 1900});
        FireUp({540, 1900});
        input->GetSceneObject().SetActive(false);
    }
}

TEST_F(GesturesTest, AFingerRestingHalfASecondRestartsTheSwipeFromWhereItRested) {
    Place();
    CountSwipes();
    Down({100, 900});
    EXPECT_TRUE(DragX(100, 300, 20).empty());
    Frames(40);  // still for two thirds of a second
    // Without the rest the swipe would come at 440. After it the axis restarts at 300, and keeps
    // restarting while the finger is within 100 px of where it was half a second ago (up to 380).
    EXPECT_EQ(DragX(300, 1000, 20), (std::vector<float>{720}));
}

TEST_F(GesturesTest, JoystickOutputsFollowTheDeadZoneAndFullOutputDistances) {
    Engine::Screen::SetSize(1920, 1080);
    const struct {
        float distance;
        bool smooth;
        float staticLength, dynamicLength;
    } cases[] = {
        {5, true, 0, 0},
        {10, true, 0, 0},
        {80, true, 0.5f, 0.5f},
        {150, true, 1, 1},
        {170, true, 1, 1},             // within the anchor's reach: the dynamic anchor stays
        {300, false, 1, 80.0f / 140},  // the dynamic anchor jumps to 90 px behind the finger
    };
    for (const auto& c : cases) {
        MInput::Settings s;
        s.useSmoothAnchorMovement = c.smooth;
        Place(s);
        const Vec2 anchor{400, 500}, finger{400 + c.distance, 500};
        FireDown(anchor);
        FireBegin(anchor);
        FireDrag(finger);
        EXPECT_NEAR(input->CurrentStaticJoystickInput.Value().Length(), c.staticLength, 1e-5f) << c.distance;
        EXPECT_NEAR(input->CurrentDynamicJoystickInput.Value().Length(), c.dynamicLength, 1e-5f)
            << c.distance;
        if (c.staticLength > 0)
            EXPECT_NEAR(input->CurrentStaticJoystickInput.Value().x, c.staticLength, 1e-5f);
        EXPECT_EQ(input->StaticJoystickInputStartPoint.Value(), anchor);
        EXPECT_TRUE(input->StaticJoystickInputActive.Value());
        EXPECT_TRUE(input->DynamicJoystickInputActive.Value());
        FireEnd(finger);
        FireUp(finger);
        // The static output stays as it was; the dynamic one returns to zero.
        EXPECT_FALSE(input->StaticJoystickInputActive.Value());
        EXPECT_NEAR(input->CurrentStaticJoystickInput.Value().Length(), c.staticLength, 1e-5f);
        EXPECT_EQ(input->CurrentDynamicJoystickInput.Value(), Vec2());
        input->GetSceneObject().SetActive(false);
    }
}

TEST_F(GesturesTest, OnA960By540ScreenTheJoystickDistancesShrinkToAQuarter) {
    Engine::Screen::SetSize(960, 540);
    EXPECT_FLOAT_EQ(MInput::DistanceScale(), 0.25f);
    MInput::Settings s;
    s.usePresetAnchorPosition = true;
    Place(s, {100, 200});
    EXPECT_TRUE(input->StaticJoystickUsePresetAnchorPosition());
    const Vec2 anchor = input->StaticJoystickInputStartPoint.Value();
    EXPECT_EQ(anchor, Vec2(100, 200));
    // Dead zone 2.5 px, full output at 37.5 px.
    const struct { float distance, length; } cases[] = {{2, 0}, {20, 0.5f}, {37.5f, 1}, {60, 1}};
    for (const auto& c : cases) {
        FireDown(anchor + Vec2{0, c.distance});
        EXPECT_TRUE(input->StaticJoystickInputActive.Value());
        EXPECT_NEAR(input->CurrentStaticJoystickInput.Value().Length(), c.length, 1e-5f) << c.distance;
        FireUp(anchor + Vec2{0, c.distance});
        EXPECT_FALSE(input->StaticJoystickInputActive.Value());
    }
    // The dynamic joystick shrinks the same way.
    FireDown({500, 300});
    FireBegin({500, 300});
    FireDrag({520, 300});
    EXPECT_NEAR(input->CurrentDynamicJoystickInput.Value().Length(), 0.5f, 1e-5f);
}

TEST_F(GesturesTest, TheDynamicAnchorGlidesTowardAFingerBeyondItsReachEveryFrame) {
    Engine::Screen::SetSize(1920, 1080);
    Place();  // glide of 7 px per frame beyond 180 px
    FireDown({400, 500});
    FireBegin({400, 500});
    FireDrag({600, 500});
    EXPECT_EQ(input->DynamicJoystickInputStartPoint.Value(), Vec2(400, 500));
    Frames(1);
    EXPECT_NEAR(input->DynamicJoystickInputStartPoint.Value().x, 407, 1e-4f);
    Frames(10);
    // It stops once the finger is within reach again (at 420 or just past it).
    EXPECT_NEAR(input->DynamicJoystickInputStartPoint.Value().x, 421, 1e-4f);
}

TEST_F(GesturesTest, AHoldLastsInGameTime) {
    Place();
    std::vector<float> released;
    int started = 0;
    input->OnHoldStarted.Subscribe([&] { ++started; });
    input->OnHoldReleased.Subscribe([&](float d) { released.push_back(d); });
    Engine::Time::SetTimeScale(0.5f);
    Down({300, 300});
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(input->IsPressed.Value());
    Frames(120);  // two seconds of real time
    Up({300, 300});
    EXPECT_FALSE(input->IsPressed.Value());
    ASSERT_EQ(released.size(), 1u);
    EXPECT_NEAR(released[0], 1.0f, 0.01f);
}

TEST_F(GesturesTest, PointerMovementFallsBackToZeroTenMillisecondsAfterTheLastDrag) {
    Place();
    const float frame = 0.002f;
    FireDown({100, 100});
    FireBegin({100, 100});
    FireDrag({115, 92});
    EXPECT_EQ(input->CurrentPointerMovement.Value(), Vec2(15, -8));
    Loop().StepFrames(4, frame);
    EXPECT_EQ(input->CurrentPointerMovement.Value(), Vec2(15, -8));
    FireDrag({118, 92});  // a further drag restarts the 10 ms
    Loop().StepFrames(4, frame);
    EXPECT_EQ(input->CurrentPointerMovement.Value(), Vec2(3, 0));
    Loop().StepFrames(2, frame);
    EXPECT_EQ(input->CurrentPointerMovement.Value(), Vec2());
    FireDrag({120, 92});
    FireUp({120, 92});
    EXPECT_EQ(input->CurrentPointerMovement.Value(), Vec2());
}

TEST_F(GesturesTest, DragEventsCarryThePointerPositionAndEndWithTheManager) {
    Place();
    std::vector<std::string> seen;
    auto note = [&](const char* kind) {
        return [&, kind](const Vec2& p) { seen.push_back(kind + std::to_string(int(p.x))); };
    };
    input->OnDragBegin.Subscribe(note("begin@"));
    input->OnDrag.Subscribe(note("drag@"));
    input->OnDragEnd.Subscribe(note("end@"));
    Down({100, 900});
    MoveTo({120, 900});
    MoveTo({150, 900});
    Up({150, 900});
    EXPECT_EQ(seen, (std::vector<std::string>{"begin@120", "drag@120", "drag@150", "end@150"}));
    // Disabled, the manager unregisters and its bindings end.
    input->GetSceneObject().SetActive(false);
    EXPECT_EQ(Trevalo::Core::ManagersCore::Managers::Resolve<MInput>(), nullptr);
    seen.clear();
    Down({100, 900});
    MoveTo({150, 900});
    Up({150, 900});
    EXPECT_TRUE(seen.empty());
}

TEST_F(GesturesTest, WithoutAnInputSurfaceTheManagerNeverRegisters) {
    Engine::SceneObject* o = World().CreateObject("Input");
    o->AddComponent<MInput>();
    Frames(1);
    EXPECT_EQ(Trevalo::Core::ManagersCore::Managers::Resolve<MInput>(), nullptr);
    EXPECT_EQ(Logged().Texts(Engine::LogLevel::Error),
              (std::vector<std::string>{"<b>[MInput]:</b> _inputImage is not set.",
                                        "<b>[MInput]:</b> Couldn't initialize due to errors"}));
}

}  // namespace
