// Button click streams and the overlap tests of UI rectangles.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "framework/utilities/ui_extensions/button_stream_extension.h"
#include "framework/utilities/ui_extensions/screen_rect_extension.h"
#include "tests/support/engine_test.h"

using namespace Trevalo::Core::Extensions;
using Engine::Rect;
using Engine::RectTransform;
using Engine::Vec2;

namespace {

// Drives buttons and rectangles in a test world and compares the two extension classes with values
// worked out by hand. The click tests subscribe to a stream, call Click() directly and count what
// arrives. The rectangle tests place their boxes through Box, whose origin is a corner, so the
// expected edges can be read off its arguments.
class UiExtensionsTest : public Testing::EngineTest {
  protected:
    // A rectangle with its pivot at the bottom-left corner, placed at (x, y) in world units.
    RectTransform* Box(float x, float y, float w, float h, float scale = 1) {
        auto* rt = World().CreateObject("Box")->AddComponent<RectTransform>();
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        rt->SetLocalScale({scale, scale, 1});
        return rt;
    }
};

TEST_F(UiExtensionsTest, ThrottledClicksPassOneThenDropForTheWindowOfRealTime) {
    auto* button = World().CreateObject("Play")->AddComponent<Engine::Button>();
    int passed = 0;
    Engine::Disposable sub =
        ButtonStreamExtension::OnThrottledClickAsObservable(button, 0.5f).Subscribe([&] { ++passed; });
    Engine::Time::SetTimeScale(0);  // a paused game still throttles on real time
    button->Click();
    button->Click();
    EXPECT_EQ(passed, 1);
    // With a 0.5 s window the clicks fall at 0, 0, 0.4 and 0.6 s: pass, drop, drop, pass. The
    // dropped click at 0.4 must not restart the window, or it would run to 0.9 and swallow the one
    // at 0.6.
    Seconds(0.4f);
    button->Click();
    EXPECT_EQ(passed, 1);
    Seconds(0.2f);
    button->Click();
    EXPECT_EQ(passed, 2);
    // The window opened at 0.6 s is over after another second, so it is the disposal that keeps
    // the last click from counting.
    sub.Dispose();
    Seconds(1);
    button->Click();
    EXPECT_EQ(passed, 2);
}

TEST_F(UiExtensionsTest, FirstClickPassesOnceAndCompletes) {
    auto* button = World().CreateObject("Tab")->AddComponent<Engine::Button>();
    int clicks = 0, completions = 0;
    ButtonStreamExtension::OnFirstClickAsObservable(button).Subscribe([&] { ++clicks; },
                                                                      [&] { ++completions; });
    button->Click();
    button->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_THROW(ButtonStreamExtension::OnFirstClickAsObservable(nullptr), Engine::ArgumentNullError);
    EXPECT_THROW(ButtonStreamExtension::OnThrottledClickAsObservable(nullptr, 1), Engine::ArgumentNullError);
}

TEST_F(UiExtensionsTest, OverlapUsesTheWorldCornerAndTheLocalSize) {
    RectTransform* a = Box(0, 0, 100, 100);
    struct Case {
        const char* name;
        float x, y, w, h, scale;
        bool overlap;
    };
    // A shared edge is no overlap: a ends at x = 100, where the third box starts. The scaled box
    // ends at -60 + 50 = -10 by its local size, but would end at -60 + 100 = 40 with its scale
    // applied.
    const Case cases[] = {
        {"inside", 10, 10, 20, 20, 1, true},
        {"crossing an edge", 90, 50, 20, 20, 1, true},
        {"touching the right edge", 100, 0, 50, 50, 1, false},
        {"touching the top edge", 0, 100, 50, 50, 1, false},
        {"apart", 200, 200, 10, 10, 1, false},
        // Scaled up it would reach into a, but the local size is what counts.
        {"scaled but locally short", -60, 0, 50, 50, 2, false},
    };
    for (const Case& c : cases) {
        RectTransform* b = Box(c.x, c.y, c.w, c.h, c.scale);
        EXPECT_EQ(ScreenRectExtension::CheckOverlap(a, b), c.overlap) << c.name;
        EXPECT_EQ(ScreenRectExtension::CheckOverlap(b, a), c.overlap) << c.name;
    }
}

TEST_F(UiExtensionsTest, CentreOverlapUsesAUnitSquareAtTheSourcePosition) {
    RectTransform* target = Box(0, 0, 100, 100);
    struct Case {
        float x, y;
        bool overlap;
    };
    // The x values fit a square running one unit to the right of the position: from -0.5 it
    // reaches 0.5 and overlaps, from -1 it reaches 0 and merely touches.
    const Case cases[] = {
        {50, 50, true}, {-0.5f, 50, true}, {-1, 50, false}, {100, 50, false}, {99.5f, 99.5f, true}};
    for (const Case& c : cases) {
        RectTransform* source = Box(c.x, c.y, 400, 400);  // its own size does not matter
        EXPECT_EQ(ScreenRectExtension::CheckCenterOverlap(source, target), c.overlap) << c.x << "," << c.y;
    }
}

TEST_F(UiExtensionsTest, WorldRectSpansTheWorldCornersTimesTheScale) {
    RectTransform* rt = Box(10, 20, 100, 50, 2);
    // Unlike in CheckOverlap the object's own scale counts: 100 x 50 at scale 2 gives 200 x 100.
    // The second argument then multiplies each axis, so {0.5, 2} gives 100 x 200 from the same
    // corner.
    EXPECT_EQ(ScreenRectExtension::GetWorldRect(rt, {1, 1}), (Rect{10, 20, 200, 100}));
    EXPECT_EQ(ScreenRectExtension::GetWorldRect(rt, {0.5f, 2}), (Rect{10, 20, 100, 200}));
    EXPECT_THROW(ScreenRectExtension::GetWorldRect(nullptr, {1, 1}), Engine::ArgumentNullError);
    EXPECT_THROW(ScreenRectExtension::CheckOverlap(rt, nullptr), Engine::ArgumentNullError);
}

}  // namespace
