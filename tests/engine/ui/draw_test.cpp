// The draw pass: what reaches the UI batch, in which order and colour, for screen and world canvases.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_renderer.h"
#include "tests/engine/ui/ui_test.h"

using namespace Engine;

namespace {

// Lays out small canvases, runs a frame and inspects the quads that the draw pass left in the UI
// batch. Screen and world canvases fill separate lists, and the renderer's statistics give the
// canvases visited and the screen batches formed. Since a frame rebuilds the lists, tests change a
// component, step one frame and read the batch again. Quads are recognised by colour, texture or
// bounds.
class DrawTest : public UiTesting::UiTest {};

// Returns the smallest axis-aligned rectangle around the quad's vertices as x, y, width and
// height. It takes the minimum and maximum over the vertices, so their order does not matter; z is
// ignored.
Rect Bounds(const Render::UiQuad& q) {
    float x0 = q.v[0].position.x, x1 = x0, y0 = q.v[0].position.y, y1 = y0;
    for (auto& v : q.v) x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x), y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST_F(DrawTest, ScreenQuadsFollowCanvasOrderThenHierarchyOrder) {
    // The canvas with the higher order is created first, so creation order alone would put its
    // blue quad in front of the list. The expected result has it last, after the two images of the
    // lower canvas in the order they were added.
    SceneObject* top = MakeCanvas("Top", 10);
    SceneObject* bottom = MakeCanvas("Bottom", 0);
    MakeImage("T", top, {0, 0}, {10, 10})->SetColor({0, 0, 1, 1});
    MakeImage("B1", bottom, {0, 0}, {10, 10})->SetColor({1, 0, 0, 1});
    MakeImage("B2", bottom, {0, 0}, {10, 10})->SetColor({0, 1, 0, 1});
    Frames(1);
    const auto& quads = Batch().ScreenQuads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].v[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(quads[1].v[0].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(quads[2].v[0].color, (Color{0, 0, 1, 1}));
    auto& stats = Runtime::Current().Service<UiRenderer>().LastStats();
    EXPECT_EQ(stats.canvases, 2);
    // Batches join across canvases as long as the texture stays the same.
    EXPECT_EQ(stats.screenBatches, 1);  // all on the white texture
    // The pass replaces last frame's quads instead of adding to them.
    Frames(1);
    EXPECT_EQ(Batch().ScreenQuads().size(), 3u);
}

TEST_F(DrawTest, AFilledImageDrawsOnlyItsFilledPart) {
    SceneObject* canvas = MakeCanvas();
    // The full rectangle spans x 100 to 500 and y 100 to 150; the cases below are parts of it.
    Image* bar = MakeElement("Bar", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 50})->AddComponent<Image>();
    bar->SetType(ImageType::Filled);
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Rect want;
    };
    // The origin picks the edge the fill grows from: 0 is the low edge, 1 the high one. Horizontal
    // from 1 with 0.25 keeps 0.25 * 400 = 100 units, starting at 500 - 100 = 400. Vertical from 1
    // with 0.5 keeps 25 units, starting at 150 - 25 = 125.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.5f, {100, 100, 200, 50}},
        {FillMethod::Horizontal, 1, 0.25f, {400, 100, 100, 50}},
        {FillMethod::Vertical, 0, 0.5f, {100, 100, 400, 25}},
        {FillMethod::Vertical, 1, 0.5f, {100, 125, 400, 25}},
        {FillMethod::Horizontal, 0, 1.5f, {100, 100, 400, 50}},  // clamped
    };
    for (const Case& c : cases) {
        bar->SetFillMethod(c.method);
        bar->SetFillOrigin(c.origin);
        bar->SetFillAmount(c.amount);
        Frames(1);
        ASSERT_EQ(Batch().ScreenQuads().size(), 1u);
        const Rect got = Bounds(Batch().ScreenQuads()[0]);
        EXPECT_EQ(got, c.want) << static_cast<int>(c.method) << " " << c.origin << " " << c.amount;
    }
    // The texture coordinates follow the fill: half the width, half the u range.
    bar->SetFillMethod(FillMethod::Horizontal);
    bar->SetFillOrigin(0);
    bar->SetFillAmount(0.5f);
    Frames(1);
    // Vertex 2 lies on the filled edge, so its u shows where the texture is cut.
    EXPECT_FLOAT_EQ(Batch().ScreenQuads()[0].v[2].uv.x, 0.5f);
    // An empty fill emits no quad at all, rather than one of zero width.
    bar->SetFillAmount(0);
    Frames(1);
    EXPECT_TRUE(Batch().ScreenQuads().empty());
    // An origin out of range throws, whereas an amount out of range is clamped.
    EXPECT_THROW(bar->SetFillOrigin(2), ArgumentOutOfRangeError);
}

TEST_F(DrawTest, InvisibleThingsAreNotDrawn) {
    SceneObject* canvas = MakeCanvas();
    Image* hidden = MakeImage("Hidden", canvas, {0, 0}, {10, 10});
    Image* clear = MakeImage("Clear", canvas, {0, 0}, {10, 10});
    Image* faded = MakeImage("Faded", canvas, {0, 0}, {10, 10});
    Image* disabled = MakeImage("Disabled", canvas, {0, 0}, {10, 10});
    // Four separate ways to hide a graphic: inactive object, fully transparent colour, group alpha
    // of zero and disabled component. Each image uses just one, so a failure in any of them leaves
    // a quad behind.
    hidden->GetSceneObject().SetActive(false);
    clear->SetColor(Color::Clear());
    faded->GetSceneObject().AddComponent<CanvasGroup>()->SetAlpha(0);
    disabled->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(Batch().ScreenQuads().empty());
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    // Makes one image visible again, so that the disabled canvas is the sole reason for the empty
    // batch; without this the second check would pass whatever the canvas did.
    clear->SetColor(Color::White());
    Frames(1);
    EXPECT_TRUE(Batch().ScreenQuads().empty());
}

TEST_F(DrawTest, WorldCanvasesDrawWorldQuadsThroughTheirTransform) {
    SceneObject* world = World().CreateObject("HealthCanvas");
    world->AddComponent<RectTransform>()->SetSizeDelta({100, 20});
    world->AddComponent<Canvas>()->SetRenderMode(CanvasRenderMode::WorldSpace);
    world->GetTransform().SetPosition({5, 2, 0});
    // At this scale the 100 by 20 canvas measures 1 by 0.2 world units. Centred on (5, 2) it
    // starts at x = 5 - 0.5 = 4.5 and y = 2 - 0.1 = 1.9.
    world->GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    MakeCover("Fill", world);
    SceneObject* screen = MakeCanvas();
    // A screen canvas in the same frame shows that the two kinds do not end up in each other's
    // list.
    MakeImage("Hud", screen, {0, 0}, {10, 10});
    Frames(1);
    ASSERT_EQ(Batch().WorldQuads().size(), 1u);
    EXPECT_EQ(Batch().ScreenQuads().size(), 1u);
    const Rect r = Bounds(Batch().WorldQuads()[0]);
    EXPECT_NEAR(r.x, 4.5f, 1e-4f);
    EXPECT_NEAR(r.width, 1, 1e-4f);
    EXPECT_NEAR(r.y, 1.9f, 1e-4f);
    EXPECT_NEAR(r.height, 0.2f, 1e-4f);
}

TEST_F(DrawTest, AWorldCanvasDrawsWhatItShowsNowAndNothingWhenItShowsNothing) {
    // A bar over a unit: hidden most of the time, shown by a hit; the canvas itself may carry a
    // graphic too. What reaches the batch follows every switch from one frame to the next.
    SceneObject* world = World().CreateObject("HealthCanvas");
    world->AddComponent<RectTransform>()->SetSizeDelta({100, 20});
    world->AddComponent<Canvas>()->SetRenderMode(CanvasRenderMode::WorldSpace);
    world->GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    Image* back = MakeCover("Bar", world);
    SceneObject* bar = &back->GetSceneObject();
    // The fill is a child of the bar, so deactivating the bar hides it even while its own
    // component stays enabled.
    MakeCover("Fill", bar);
    // Sits on the canvas object itself, outside the bar, and is therefore unaffected by the bar's
    // state.
    Image* own = world->AddComponent<Image>();
    struct Case {
        const char* name;
        bool barActive, fillEnabled, ownEnabled;
        std::size_t quads;
    };
    // The cases run in order on the same objects, so each one also tests the switch from the one
    // before. The last repeats the first after everything was shown, which would expose quads kept
    // from an earlier frame.
    const Case cases[] = {
        {"nothing shown", false, true, false, 0},
        {"the bar shown", true, true, false, 2},
        {"the bar without its fill", true, false, false, 1},
        {"only the canvas's own graphic", false, true, true, 1},
        {"everything", true, true, true, 3},
        {"hidden again", false, true, false, 0},
    };
    Image* fill = bar->GetTransform().Find("Fill")->GetSceneObject().GetComponent<Image>();
    for (const Case& c : cases) {
        bar->SetActive(c.barActive);
        fill->SetEnabled(c.fillEnabled);
        own->SetEnabled(c.ownEnabled);
        Frames(1);
        EXPECT_EQ(Batch().WorldQuads().size(), c.quads) << c.name;
        // The canvas is counted even in the cases where it contributes no quads.
        EXPECT_EQ(Runtime::Current().Service<UiRenderer>().LastStats().canvases, 1) << c.name;
    }
}

TEST_F(DrawTest, TextDrawsGlyphsFromTheAtlasInItsColour) {
    SceneObject* canvas = MakeCanvas();
    Image* panel = MakeImage("Panel", canvas, {0, 0}, {600, 200});
    auto* text = MakeElement("Label", &panel->GetSceneObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<TextLabel>();
    text->SetText("Wave 3");
    text->SetColor({1, 1, 0, 1});
    Frames(1);
    const auto& quads = Batch().ScreenQuads();
    // The space in "Wave 3" produces no quad, which leaves five glyphs out of six characters.
    ASSERT_EQ(quads.size(), 1u + 5u);  // the panel, then one quad per visible glyph
    // Starts at 1 to skip the panel, which is the label's parent and so is drawn before it.
    for (std::size_t i = 1; i < quads.size(); ++i) {
        EXPECT_EQ(quads[i].texture, text->GetFont()->AtlasTexture());
        EXPECT_EQ(quads[i].v[0].color, (Color{1, 1, 0, 1}));
    }
    // The panel and the glyphs use different textures, so the batch breaks once between them.
    EXPECT_EQ(Runtime::Current().Service<UiRenderer>().LastStats().screenBatches, 2);
}

}  // namespace
