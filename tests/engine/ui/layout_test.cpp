// RectTransform layout against the screen: anchors, pivots, offsets, direct moves, clones, and the
// canvas scaler's factor.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/ui_test.h"

using namespace Engine;

namespace {

// Compares with a tolerance of 0.01 because scales such as 1920/1080 have no exact float value.
// The label names the element and screen in a failure, which matters when called from a loop.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

class LayoutTest : public UiTesting::UiTest {};

TEST_F(LayoutTest, AnchorsAndPivotsPlaceElementsOnEveryScreen) {
    struct ScreenCase {
        int w, h;
        float scale;  // the scaler matches the 1080 reference width
    };
    // The scale is the screen width divided by 1080, so the taller second screen keeps 1 and the
    // wide one gets about 1.778.
    const ScreenCase screens[] = {{1080, 1920, 1}, {1080, 2340, 1}, {1920, 1080, 1920.0f / 1080.0f}};
    for (const auto& sc : screens) {
        Screen::SetSize(sc.w, sc.h);
        SceneObject* canvas = MakeCanvas();
        const float W = static_cast<float>(sc.w), H = static_cast<float>(sc.h), s = sc.scale;
        // Bottom-centre button 100 units above the bottom edge.
        SceneObject* button = MakeElement("Button", canvas, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {400, 150});
        // Top-right badge inset by 20 units.
        SceneObject* badge = MakeElement("Badge", canvas, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100});
        // A panel stretched over the canvas with margins, and a child pinned to its centre by its lower-left corner.
        SceneObject* panel = MakeElement("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // The offsets move the panel's lower-left and upper-right corners away from the anchors.
        // At 1080x1920 that leaves 1080 - 100 = 980 by 1920 - 500 = 1420, starting at (50, 200).
        Rt(panel).SetOffsetMin({50, 200});
        Rt(panel).SetOffsetMax({-50, -300});
        // At 1080x1920 the panel's centre is (540, 910), so the dot's lower-left corner lands on
        // (550, 920).
        SceneObject* dot = MakeElement("Dot", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}, {30, 40});
        const std::string at = std::to_string(sc.w) + "x" + std::to_string(sc.h);

        ExpectRect(Rt(canvas).ScreenRect(), {0, 0, W, H}, "canvas " + at);
        ExpectRect(Rt(button).ScreenRect(), {W / 2 - 200 * s, 100 * s, 400 * s, 150 * s}, "button " + at);
        // The pivot is the top-right corner, 20 units in from the canvas corner. The left edge is
        // therefore 20 + 100 = 120 units from the right side, times the scale.
        ExpectRect(Rt(badge).ScreenRect(), {W - 120 * s, H - 120 * s, 100 * s, 100 * s}, "badge " + at);
        const Rect panelRect{50 * s, 200 * s, W - 100 * s, H - 500 * s};
        ExpectRect(Rt(panel).ScreenRect(), panelRect, "panel " + at);
        const float cx = panelRect.x + panelRect.width / 2, cy = panelRect.y + panelRect.height / 2;
        ExpectRect(Rt(dot).ScreenRect(), {cx + 10 * s, cy + 10 * s, 30 * s, 40 * s}, "dot " + at);
        // Takes all the elements with it, so the next screen size starts without a canvas from
        // this pass.
        World().DestroyImmediate(canvas);
    }
}

TEST_F(LayoutTest, ScreenChangesRelayoutWithoutTouchingTheElements) {
    SceneObject* canvas = MakeCanvas();
    // Stretched along the top edge: a width delta of 0 means the full canvas width, and the pivot
    // at the top makes the bar hang down. Its lower edge is 1920 - 120 = 1800, then 2340 - 120 =
    // 2220.
    SceneObject* bar = MakeElement("Bar", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120});
    ExpectRect(Rt(bar).ScreenRect(), {0, 1800, 1080, 120}, "tall");
    // No frame runs before the next check, so reading the rectangle must already take the new size
    // into account.
    Screen::SetSize(1080, 2340);
    ExpectRect(Rt(bar).ScreenRect(), {0, 2220, 1080, 120}, "taller");
}

TEST_F(LayoutTest, OffsetsAndSizeDeltaAreTwoViewsOfOneRectangle) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* e = MakeElement("E", canvas, {0.2f, 0.1f}, {0.8f, 0.3f}, {0.25f, 0.75f}, {0, 0}, {0, 0});
    RectTransform& rt = Rt(e);
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, 40});
    EXPECT_EQ(rt.OffsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(rt.OffsetMax(), (Vec2{-30, 40}));
    // The size delta is the upper offset minus the lower one: -30 - 10 = -40 and 40 - 20 = 20.
    EXPECT_EQ(rt.SizeDelta(), (Vec2{-40, 20}));
    // The anchors span 0.6 x 1080 by 0.2 x 1920 units; the offsets add to that.
    const Rect r = rt.GetRect();
    EXPECT_NEAR(r.width, 648 - 40, 1e-3f);
    EXPECT_NEAR(r.height, 384 + 20, 1e-3f);
    EXPECT_NEAR(r.x, -0.25f * r.width, 1e-3f);  // the pivot is the local origin
    // The first argument is the axis, 0 for width and 1 for height; other values are rejected.
    EXPECT_THROW(rt.SetSizeWithCurrentAnchors(2, 10), ArgumentOutOfRangeError);
    // Sets the resulting width itself, not an addition to the 648 units between the anchors.
    rt.SetSizeWithCurrentAnchors(0, 100);
    EXPECT_NEAR(rt.GetRect().width, 100, 1e-3f);
}

TEST_F(LayoutTest, MovingTheTransformDirectlyMovesTheAnchoredPosition) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* e = MakeElement("E", canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
    // World units of a screen canvas are pixels: put the element's pivot on a pixel.
    e->GetTransform().SetPosition({300, 400, 0});
    // The anchors are at the canvas's lower-left corner and the scale is 1, so the anchored
    // position equals the pixel position. With a centred pivot the 50-unit square starts at 300 -
    // 25 = 275.
    EXPECT_EQ(Rt(e).AnchoredPosition(), (Vec2{300, 400}));
    ExpectRect(Rt(e).ScreenRect(), {275, 375, 50, 50}, "moved");
    // Re-parenting that keeps the world placement keeps the screen rectangle.
    SceneObject* holder = MakeElement("Holder", canvas, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {500, 500});
    // The true keeps the world placement, so the anchored position has to change. Holder's
    // lower-left corner is (570, 1410), which puts the pivot at (-270, -1010) from it.
    e->GetTransform().SetParent(&holder->GetTransform(), true);
    ExpectRect(Rt(e).ScreenRect(), {275, 375, 50, 50}, "reparented");
}

TEST_F(LayoutTest, RotationAndScaleTurnTheWorldCorners) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* e = MakeElement("E", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    e->GetTransform().SetLocalEulerAngles({0, 0, 90});
    e->GetTransform().SetLocalScale({2, 2, 1});
    // Corner 0 is the lower left, 1 the upper left and 3 the lower right. Scaled, the element is
    // 400 by 200: corner 3 ends up at 100 + 400 = 500 in y, corner 1 at 100 - 200 = -100 in x.
    const auto c = Rt(e).WorldCorners();
    // The lower-left corner is the pivot; +x now points up, +y to the left.
    EXPECT_NEAR(c[0].x, 100, 1e-3f);
    EXPECT_NEAR(c[0].y, 100, 1e-3f);
    EXPECT_NEAR(c[3].x, 100, 1e-3f);
    EXPECT_NEAR(c[3].y, 500, 1e-3f);
    EXPECT_NEAR(c[1].x, -100, 1e-3f);
}

TEST_F(LayoutTest, InstantiateClonesTheLayout) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* e = MakeElement("E", canvas, {1, 0}, {1, 0}, {1, 0}, {-40, 60}, {120, 80});
    SceneObject* copy = World().Instantiate(e, &canvas->GetTransform());
    ASSERT_NE(dynamic_cast<RectTransform*>(&copy->GetTransform()), nullptr);
    ExpectRect(Rt(copy).ScreenRect(), Rt(e).ScreenRect(), "clone");
    // Instantiating at a world position under the canvas puts the pivot there.
    SceneObject* placed = World().Instantiate(e, {500, 700, 0}, Quat::Identity(), &canvas->GetTransform());
    // The pivot is the lower-right corner, so the rectangle extends left from x 500 to 500 - 120 =
    // 380.
    ExpectRect(Rt(placed).ScreenRect(), {380, 700, 120, 80}, "placed");
}

TEST_F(LayoutTest, AnElementWithoutRectangleParentIsCentredOnItsPivot) {
    SceneObject* loose = World().CreateObject("Loose");
    auto* rt = loose->AddComponent<RectTransform>();
    rt->SetSizeDelta({10, 20});
    rt->SetPivot({0, 0});
    // With no parent rectangle the anchors span nothing, so the size is the size delta alone.
    ExpectRect(rt->GetRect(), {0, 0, 10, 20}, "loose");
}

// Needs no canvas or screen, as the screen size is passed in as arguments.
TEST(CanvasScalerTest, FactorBlendsWidthAndHeightRatios) {
    struct Case {
        CanvasScaleMode mode;
        float match, w, h, want;
    };
    // The half-way case tells the kind of blend: the ratios 1.778 and 0.5625 multiply to 1, so a
    // geometric mean gives 1, while a plain average would give about 1.17.
    const Case cases[] = {
        {CanvasScaleMode::ScaleWithScreenSize, 0, 1080, 1920, 1},
        {CanvasScaleMode::ScaleWithScreenSize, 0, 1080, 2340, 1},
        {CanvasScaleMode::ScaleWithScreenSize, 1, 1080, 2340, 2340.0f / 1920},
        {CanvasScaleMode::ScaleWithScreenSize, 0, 1920, 1080, 1920.0f / 1080},
        {CanvasScaleMode::ScaleWithScreenSize, 1, 1920, 1080, 1080.0f / 1920},
        {CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1920, 1080, 1},  // the two ratios cancel out
        {CanvasScaleMode::ScaleWithScreenSize, 0, 540, 960, 0.5f},
        {CanvasScaleMode::ConstantPixelSize, 0, 540, 960, 2},
    };
    CanvasScaler scaler;
    // Set once for all cases, but only the ConstantPixelSize case may return it.
    scaler.SetConstantScaleFactor(2);
    for (const Case& c : cases) {
        scaler.SetScaleMode(c.mode);
        scaler.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler.ScaleFactorFor(c.w, c.h), c.want, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
    EXPECT_THROW(scaler.SetReferenceResolution({0, 1920}), ArgumentOutOfRangeError);
    EXPECT_THROW(scaler.SetConstantScaleFactor(0), ArgumentOutOfRangeError);
    // Unlike the two setters above, an out-of-range match is clamped, here from 3 to 1, and does
    // not throw.
    scaler.SetMatchWidthOrHeight(3);
    EXPECT_EQ(scaler.MatchWidthOrHeight(), 1);
}

TEST_F(LayoutTest, TheScalerSizesTheCanvasInReferenceUnits) {
    Screen::SetSize(1920, 1080);
    SceneObject* canvas = MakeCanvas();
    canvas->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(1);
    const Rect r = Rt(canvas).GetRect();
    // Matching the height gives a factor of 1080 / 1920 = 0.5625, so the canvas is always 1920
    // units high here and about 3413 units wide.
    EXPECT_NEAR(r.width, 1920 / (1080.0f / 1920), 0.01f);
    EXPECT_NEAR(r.height, 1920, 0.01f);
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), 0.5625f, 1e-5f);
}

}  // namespace
