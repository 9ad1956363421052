// The legacy UI kit built the way scene content builds it: screens with their views, transitions,
// buttons with press animations, the tall-screen adjustment and particle flights.
#include <gtest/gtest.h>

#include "engine/platform/input.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/legacy_ui/ui_base_canvas.h"
#include "game/legacy_ui/ui_base_manager.h"
#include "game/legacy_ui/ui_base_particles.h"
#include "game/legacy_ui/ui_base_view.h"
#include "game/legacy_ui/ui_button.h"
#include "game/legacy_ui/ui_button_transition.h"
#include "game/legacy_ui/ui_popup_simple_scaling.h"
#include "game/legacy_ui/ultra_wide_screen_support.h"
#include "tests/support/engine_test.h"

namespace {

using namespace Oskerra::Quorrin::FrameworkUI;
using Engine::RectTransform;
using Engine::SceneObject;
using Engine::Vec2;

class LegacyUiTest : public Testing::EngineTest {
protected:
    // Input and screen settings are static and shared by the whole process, so each test starts by
    // putting them into a known state. The 1080 x 1920 size matters to the button tests, whose
    // press point is the middle of it.
    LegacyUiTest() {
        Engine::Input::Reset();
        Engine::Screen::SetSize(1080, 1920);
        Engine::Screen::ResetSafeArea();
        // The fixture hooks BeginFrame to the input phase itself, so every frame the tests run
        // starts a new input frame.
        Loop().AddHandler(Engine::FramePhase::Input, [] { Engine::Input::BeginFrame(); });
    }
    // The static screen and input state outlives the fixture. It is put back here because the
    // tall-screen test leaves its last size and safe area behind.
    ~LegacyUiTest() override {
        Engine::Screen::SetSize(1080, 1920);
        Engine::Screen::ResetSafeArea();
        Engine::Input::Reset();
    }
    // The cast is to a reference, so an object whose transform is not a RectTransform throws
    // std::bad_cast instead of giving null. Objects made by Element qualify.
    static RectTransform& Rt(SceneObject* o) { return dynamic_cast<RectTransform&>(o->GetTransform()); }
    // Creates an object with a RectTransform, at the top level when `parent` is null. Without a
    // size it stretches over its parent, otherwise it gets the fixed size.
    SceneObject* Element(const std::string& name, SceneObject* parent, Vec2 size = {0, 0}) {
        SceneObject* o = World().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        auto* rt = o->AddComponent<RectTransform>();
        // Only the width decides: a size of {0, 50} would also stretch and its height would be
        // ignored.
        if (size.x == 0) rt->FillParent();
        else rt->SetSizeDelta(size);
        return o;
    }
    // An inactive manager object with one screen ("Screen", with a canvas scaler) whose root holds
    // `views` views; activate it to start the kit.
    SceneObject* ManagerWithScreen(int views, bool popup = false) {
        SceneObject* m = Element("UI", nullptr);
        // Inactive from the start, so a test can add the manager and other components to the
        // finished hierarchy and start them together with a single SetActive(true).
        m->SetActive(false);
        m->AddComponent<Engine::Canvas>();
        SceneObject* screen = Element("Screen", m);
        screen->AddComponent<Engine::CanvasScaler>();
        screen->AddComponent<UIBaseCanvas>();
        SceneObject* root = Element("Root", screen);
        for (int i = 0; i < views; ++i) {
            SceneObject* v = Element("View" + std::to_string(i), root);
            if (popup) {
                Element("Background", v);
                // The content has a fixed size while the background stretches over the view. The
                // scaling transition fades both and scales the content.
                Element("Content", v, {600, 400});
                v->AddComponent<UIPopupView>();
                v->AddComponent<Velmok::FrameworkUI::UIPopupSimpleScaling>();
            } else {
                v->AddComponent<UIPanelView>();
            }
        }
        return m;
    }
    // Down and Up each run one frame after injecting the pointer, so the kit has handled the event
    // when they return. A press and release therefore takes at least two frames.
    void Down(Vec2 p) { Engine::Input::InjectPointer(0, p, true); Frames(1); }
    void Up(Vec2 p) { Engine::Input::InjectPointer(0, p, false); Frames(1); }
};

// The screen counts finished hides, not distinct hidden views, and any view's show puts the count
// back to zero. With three views the third finished hide since the last show deactivates the
// screen.
TEST_F(LegacyUiTest, TheScreenHidesOnlyOnceEveryViewHasHiddenAndAShowInBetweenResetsTheCount) {
    SceneObject* m = ManagerWithScreen(3);
    auto* manager = m->AddComponent<UIBaseManager>();
    m->SetActive(true);
    UIBaseCanvas* screen = manager->GetScreenByName("Screen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(manager->GetScreenByName("Nowhere"), nullptr);
    const auto views = screen->Views();
    ASSERT_EQ(views.size(), 3u);
    screen->Show();
    views[0]->Hide();
    views[1]->Hide();
    EXPECT_EQ(screen->CountHidingViews(), 2);
    EXPECT_TRUE(screen->GetSceneObject().ActiveSelf());
    views[1]->Show();  // resets the count
    EXPECT_EQ(screen->CountHidingViews(), 0);
    views[1]->Hide();
    views[2]->Hide();
    // All three views are inactive by now, yet the screen stays: the hide of views[0] was counted
    // before the reset, so only those of views[1] and views[2] count.
    EXPECT_EQ(screen->CountHidingViews(), 2);
    EXPECT_TRUE(screen->GetSceneObject().ActiveSelf());
    views[0]->Hide();  // already hidden, but it finishes hiding again: the third end
    EXPECT_FALSE(screen->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(views[2]->GetSceneObject().ActiveSelf());
}

// No frame runs in this test, so every event and activity change it checks must happen inside Show
// or Hide itself.
TEST_F(LegacyUiTest, AViewWithoutTransitionRaisesStartAndEndInsideTheSameCall) {
    SceneObject* m = ManagerWithScreen(1);
    auto* manager = m->AddComponent<UIBaseManager>();
    m->SetActive(true);
    UIBaseView* view = manager->Screens()[0]->Views()[0];
    std::vector<std::string> events;
    // The handler may take the view or nothing. The subscriptions are kept in named locals so that
    // they last until the end of the test.
    auto a = view->OnStartShowingEvent().Subscribe([&](UIBaseView* v) { events.push_back(v == view ? "startShow" : "?"); });
    auto b = view->OnEndShowingEvent().Subscribe([&] { events.push_back("endShow"); });
    auto c = view->OnStartHidingEvent().Subscribe([&] { events.push_back("startHide"); });
    auto d = view->OnEndHidingEvent().Subscribe([&] { events.push_back("endHide"); });
    view->Show();
    EXPECT_EQ(events, (std::vector<std::string>{"startShow", "endShow"}));
    EXPECT_TRUE(view->GetSceneObject().ActiveSelf());
    view->Hide();
    // The list is not cleared between the two calls, so this also proves that Hide raised no
    // second show event.
    EXPECT_EQ(events, (std::vector<std::string>{"startShow", "endShow", "startHide", "endHide"}));
    EXPECT_FALSE(view->GetSceneObject().ActiveSelf());
}

TEST_F(LegacyUiTest, ScalingPopupPlaysOneShowIgnoresASecondAndAHideTakesOverFromTheCurrentScale) {
    SceneObject* m = ManagerWithScreen(1, true);
    auto* manager = m->AddComponent<UIBaseManager>();
    m->SetActive(true);
    auto* view = dynamic_cast<UIPopupView*>(manager->Screens()[0]->Views()[0]);
    ASSERT_NE(view, nullptr);
    auto* transition = dynamic_cast<Velmok::FrameworkUI::UIPopupSimpleScaling*>(view->Transition());
    ASSERT_NE(transition, nullptr);
    ASSERT_NE(transition->ContentGroup(), nullptr);
    int endShows = 0, endHides = 0;
    auto a = view->OnEndShowingEvent().Subscribe([&] { ++endShows; });
    auto b = view->OnEndHidingEvent().Subscribe([&] { ++endHides; });

    // Show applies the initial state at once: the content is at scale 0.3 and fully transparent
    // before any frame has run.
    view->Show();
    EXPECT_FLOAT_EQ(view->Content()->LocalScale().x, 0.3f);
    EXPECT_FLOAT_EQ(transition->ContentGroup()->Alpha(), 0);
    Frames(12);
    // Taken partway through the show, this scale is the reference for both the ignored second Show
    // and the Hide that interrupts.
    const float midway = view->Content()->LocalScale().x;
    EXPECT_GT(midway, 0.3f);
    view->Show();  // ignored: no reset to the initial state
    EXPECT_FLOAT_EQ(view->Content()->LocalScale().x, midway);
    EXPECT_TRUE(transition->IsActiveShowingAnim());

    view->Hide();
    EXPECT_FALSE(transition->IsActiveShowingAnim());
    EXPECT_TRUE(transition->IsActiveHidingAnim());
    // One frame of hiding may move the scale a little, hence the tolerance of 0.1 around the
    // midway value.
    Frames(1);
    EXPECT_NEAR(view->Content()->LocalScale().x, midway, 0.1f);  // no jump back to the shown scale
    Frames(10);
    view->Show();  // during the hide: the hide is dropped and a show runs to its end
    EXPECT_FALSE(transition->IsActiveHidingAnim());
    // A second is enough for the show to finish. The first show was cut off by the hide and the
    // hide by this show, so neither raised its end event: one end of showing, no end of hiding.
    Seconds(1);
    EXPECT_EQ(endShows, 1);
    EXPECT_EQ(endHides, 0);
    EXPECT_FLOAT_EQ(view->Content()->LocalScale().x, 1);
    // The background settles at an alpha of 0.6, not at full opacity.
    EXPECT_FLOAT_EQ(transition->BackgroundGroup()->Alpha(), 0.6f);
    view->Hide();
    Seconds(1);
    EXPECT_EQ(endHides, 1);
    EXPECT_FALSE(view->GetSceneObject().ActiveSelf());
    // The screen has a single view, so this one finished hide is enough to deactivate the screen
    // as well.
    EXPECT_FALSE(manager->Screens()[0]->GetSceneObject().ActiveSelf());
}

class LegacyButtonTest : public LegacyUiTest {
protected:
    // Builds a canvas with a button and a movable face. The button object stays inactive until its
    // components are in place, `forward` points at the face and the enabled state is set, so
    // activation sees the complete setup.
    void Build(bool enabled) {
        SceneObject* canvas = Element("Canvas", nullptr);
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::CanvasScaler>();
        SceneObject* b = Element("Button", canvas, {300, 120});
        b->SetActive(false);
        b->AddComponent<Engine::Image>();
        SceneObject* face = Element("Face", b, {280, 100});
        face->AddComponent<Engine::Image>();
        // A position away from the origin, so a return to the default can be told apart from a
        // reset to zero.
        Rt(face).SetAnchoredPosition({3, 7});
        button = b->AddComponent<UIButton>();
        pressed = b->AddComponent<UIButtonPressedTransition>();
        // The transition's `forward` is set as content sets it.
        for (const Engine::FieldInfo* f : Engine::ClassRegistry::Of(*pressed)->AllFields())
            if (f->name == "forward") f->type->setRef(f->access(pressed), &Rt(face));
        button->SetEnable(enabled);
        b->SetActive(true);
        forward = &Rt(face);
        // The subscription is a member, so clicks are counted for as long as the fixture lives.
        sub = button->OnClick().Subscribe([this] { ++clicks; });
    }
    UIButton* button = nullptr;
    UIButtonPressedTransition* pressed = nullptr;
    RectTransform* forward = nullptr;
    Engine::Disposable sub;
    int clicks = 0;
    // Half of 1080 x 1920, a point that lies on the button.
    const Vec2 centre{540, 960};
};

// The enabled state gates the click and not the press animation.
TEST_F(LegacyButtonTest, ADisabledButtonStillAnimatesItsPressButRaisesNoClick) {
    Build(false);
    ASSERT_TRUE(button->IsInit());
    EXPECT_EQ(pressed->AnchoredPositionDefault(), (Vec2{3, 7}));
    Down(centre);
    Seconds(0.2f);
    // The press moves the face 10 units down, from y 7 to y -3, and leaves x alone. The 0.2
    // seconds before this let the animation finish.
    EXPECT_EQ(forward->AnchoredPosition(), (Vec2{3, -3}));
    Up(centre);
    EXPECT_EQ(clicks, 0);
    button->SetEnable(true);
    Down(centre);
    Up(centre);
    EXPECT_EQ(clicks, 1);
}

// Each press starts while the previous movement may still be running. If a press took the current
// position as its resting place, the face would drift a little further each time, so the default
// has to be the one recorded at the start.
TEST_F(LegacyButtonTest, ThePressedOffsetReturnsExactlyToItsDefaultAfterRepeatedPresses) {
    Build(true);
    for (int i = 0; i < 5; ++i) {
        Down(centre);
        Up(centre);  // released long before the press animation ended
    }
    Seconds(0.2f);
    EXPECT_EQ(forward->AnchoredPosition(), (Vec2{3, 7}));
    EXPECT_EQ(clicks, 5);
}

TEST_F(LegacyUiTest, TallScreensInsetTheScreenRootsByTheSafeAreaAndOthersAreLeftAlone) {
    // The offsets are in canvas units at the reference height, not in pixels: 90 pixels of 2340
    // become about 73.8 units. The second case has the same 90 pixel margins at top and bottom but
    // a 9:16 screen, which shows that the margins alone do not trigger the adjustment.
    struct Case {
        int width, height;
        Engine::Rect safe;
        bool adjusted;
        Vec2 offsetMin, offsetMax;
    };
    // Reference height 1920: 1920 x 90 / 2340 below, 1920 x ((2340 - 2160) / 2) / 2340 above.
    const Case cases[] = {{1080, 2340, {0, 90, 1080, 2160}, true, {0, 1920 * 90 / 2340.0f}, {0, -1920 * 90 / 2340.0f}},
                          {1080, 1920, {0, 90, 1080, 1740}, false, {0, 0}, {0, 0}}};
    for (const Case& c : cases) {
        // Size and safe area are set before the hierarchy is activated, so the first start already
        // sees the values of this case.
        Engine::Screen::SetSize(c.width, c.height);
        Engine::Screen::SetSafeArea(c.safe);
        SceneObject* m = ManagerWithScreen(1);
        m->AddComponent<UIBaseManager>();
        auto* support = m->AddComponent<UltraWideScreenSupport>();
        m->SetActive(true);
        Frames(1);  // first start
        RectTransform* root = m->GetComponent<UIBaseManager>()->Screens()[0]->Root();
        EXPECT_EQ(support->Apply(), c.adjusted) << c.height;
        EXPECT_NEAR(root->OffsetMin().y, c.offsetMin.y, 1e-3f) << c.height;
        EXPECT_NEAR(root->OffsetMax().y, c.offsetMax.y, 1e-3f) << c.height;
        EXPECT_EQ(root->OffsetMin().x, 0) << c.height;
        // Removes the whole hierarchy at once, so the next case does not meet a second manager and
        // screen.
        World().DestroyImmediate(m);
    }
    // Maps a value from one range to another: 5 is halfway through 0 to 10, and halfway through
    // 100 to 200 is 150.
    EXPECT_FLOAT_EQ(UltraWideScreenSupport::ToAnotherSystemValue(5, 0, 10, 100, 200), 150);
}

// With a zero duration everything happens inside the call, so the task is complete without running
// a frame.
TEST_F(LegacyUiTest, CurveMovementWithDurationZeroParksTheParticlesStopsTheSystemAndCallsBack) {
    SceneObject* holder = World().CreateObject("Particles");
    auto* flights = holder->AddComponent<UIBaseParticles>();
    SceneObject* fx = World().CreateObject("Fx");
    auto* system = fx->AddComponent<Engine::ParticleSystem>();
    system->SetPlayOnEnable(false);
    system->Play();
    system->Emit(3);
    ASSERT_EQ(system->ParticleCount(), 3u);
    // One finish position per particle, matched by index.
    const std::vector<Engine::Vec3> finish{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    const std::vector<Engine::Color> colours(3, Engine::Color::Red());
    int called = 0;
    auto task = flights->CurveMovement(system, 3, {0, 5, 0}, finish, colours, 0, [&] { ++called; });
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_FALSE(fx->ActiveSelf());
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(system->GetParticles()[i].position, finish[i]);

    // Too few finish positions for the particles taken.
    fx->SetActive(true);
    system->Emit(3);
    // Three particles but one position, while the colours are enough. The error is carried by the
    // task and thrown from Result, not from the call.
    auto bad = flights->CurveMovement(system, 3, {}, {{0, 0, 0}}, colours, 1);
    EXPECT_THROW(bad.Result(), Engine::ArgumentOutOfRangeError);
}

}  // namespace
