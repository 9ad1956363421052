// A real frame through the renderer (SDL's offscreen driver, Mesa's software GL): a panel with a
// text label and a half-filled bar. Skipped when no GL context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

class UiScreenshotTest : public Testing::EngineTest {
protected:
    UiScreenshotTest() : EngineTest(Testing::OffscreenOptions(270, 480)) {}
    SceneObject* Element(const char* name, SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size) {
        SceneObject* o = World().CreateObject(name, &parent->GetTransform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return o;
    }
};

int Luma(const Render::Rgba8& p) { return (p.r + p.g + p.b) / 3; }

TEST_F(UiScreenshotTest, PanelWithLabelAndHalfFilledBar) {
    Input::Reset();
    try {
        runtime.Service<Platform>();  // opens the offscreen window
    } catch (const WindowError& e) {
        GTEST_SKIP() << e.what();
    }
    Renderer& renderer = runtime.Service<Renderer>();

    // Authored for 1080x1920: a quarter of that on this window.
    SceneObject* canvas = World().CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    SceneObject* panel = Element("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 400});
    panel->AddComponent<Image>()->SetColor({0.25f, 0.25f, 0.3f, 1});
    SceneObject* label = Element("Label", panel, {0, 1}, {1, 1}, {0, -90}, {-40, 140});
    auto* text = label->AddComponent<TextLabel>();
    text->SetText("HP 50/100");
    text->SetFontSize(96);
    text->SetColor(Color::White());
    text->SetAlignment(TextAlignment::MiddleCenter);
    SceneObject* back = Element("BarBack", panel, {0.5f, 0}, {0.5f, 0}, {0, 100}, {720, 80});
    back->AddComponent<Image>()->SetColor(Color::Black());
    SceneObject* fill = Element("BarFill", back, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* fillImage = fill->AddComponent<Image>();
    fillImage->SetColor(Color::Green());
    fillImage->SetType(ImageType::Filled);
    fillImage->SetFillAmount(0.5f);

    renderer.CaptureNextFrame();
    Frames(1);
    const Render::Image& img = renderer.LastCapture();
    ASSERT_EQ(img.Width(), Screen::Width());
    ASSERT_EQ(img.Height(), Screen::Height());
    const auto dir = std::filesystem::path(testing::TempDir());
    img.WritePng((dir / "ui_panel.png").string());

    // Window pixels: the panel spans x 35..235, y 190..290; the bar x 45..225, y 190+15..190+35.
    const float s = img.Width() / 1080.0f;
    auto at = [&](float ux, float uy) { return img.At(int(ux * s), int(uy * s)); };  // reference units
    const float barY = 960 - 200 + 100;      // bar centre
    const Render::Rgba8 filled = at(540 - 180, barY), empty = at(540 + 180, barY);
    EXPECT_GT(filled.g, 200);
    EXPECT_LT(filled.r, 40);
    EXPECT_LT(Luma(empty), 20);
    // The fill stops at the bar's middle.
    EXPECT_GT(at(540 - 8, barY).g, 200);
    EXPECT_LT(at(540 + 8, barY).g, 40);
    // Panel colour around, and bright text pixels in the label's band.
    const Render::Rgba8 panelPixel = at(540 - 380, 960);
    EXPECT_NEAR(panelPixel.r, 64, 3);
    EXPECT_NEAR(panelPixel.b, 77, 3);
    int bright = 0;
    for (int x = int(140 * s); x < int(940 * s); ++x)
        for (int y = int((960 + 200 - 160) * s); y < int((960 + 200 - 20) * s); ++y) bright += Luma(img.At(x, y)) > 200 ? 1 : 0;
    EXPECT_GT(bright, 30);
    // Outside the panel: the clear colour, not UI.
    const Render::Rgba8 outside = at(20, 20);
    EXPECT_FALSE(outside.g > 200 && outside.r < 40);
}

}  // namespace
