// Pixels of real frames: SDL's offscreen driver with Mesa's software renderer (tests get
// SDL_VIDEODRIVER=offscreen from tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui_batch.h"
#include "tests/support/engine_test.h"

namespace {

using namespace Engine;
using Render::Rgba8;

constexpr int kSize = 128;

class RenderPixelsTest : public Testing::EngineTest {
protected:
    RenderPixelsTest() : EngineTest(Testing::OffscreenOptions(kSize, kSize)) {
        renderer = &runtime.Service<Renderer>();  // its platform opens the window
        auto* cam = World().CreateObject("Camera");
        cam->GetTransform().SetPosition({0, 0, -5});
        camera = cam->AddComponent<Camera>();
        camera->SetClearColor(kClear);
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(2);
    }
    const Render::Image& Frame() {
        renderer->CaptureNextFrame();
        Frames(1);
        return renderer->LastCapture();
    }
    MeshRenderer* Cube(Material* m, Vec3 pos = {}) {
        auto* o = World().CreateObject("Cube");
        o->GetTransform().SetPosition(pos);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMaterial(m);
        return r;
    }
    // Width in pixels of the run of `colour` through the middle row.
    static int RunWidth(const Render::Image& img, Rgba8 colour) {
        int n = 0;
        for (int x = 0; x < img.Width(); ++x) n += img.At(x, img.Height() / 2) == colour ? 1 : 0;
        return n;
    }
    Render::UiBatch& Batch() { return runtime.Service<Render::UiBatch>(); }
    static Rgba8 Byte(const Color& c) {
        auto b = [](float v) { return std::uint8_t(std::lround(Clamp01(v) * 255)); };
        return {b(c.r), b(c.g), b(c.b), 255};
    }

    const Color kClear{0.2f, 0.4f, 0.6f, 1};
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    Material red{Color::Red(), false};
};

void ExpectColour(Rgba8 got, Rgba8 want, int tolerance = 2) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

TEST_F(RenderPixelsTest, AnEmptySceneShowsTheClearColourEverywhere) {
    const Render::Image& img = Frame();
    ASSERT_EQ(img.Width(), kSize);
    ASSERT_EQ(img.Height(), kSize);
    EXPECT_EQ(Screen::Width(), kSize);
    for (auto [x, y] : {std::pair{0, 0}, {kSize - 1, kSize - 1}, {kSize / 2, kSize / 2}, {3, kSize - 2}}) ExpectColour(img.At(x, y), Byte(kClear), 1);
    EXPECT_TRUE(renderer->IsDrawing());
}

TEST_F(RenderPixelsTest, ARedCubeSitsInTheMiddle) {
    Cube(&red);
    const Render::Image& img = Frame();
    EXPECT_EQ(img.At(kSize / 2, kSize / 2), (Rgba8{255, 0, 0, 255}));
    ExpectColour(img.At(4, 4), Byte(kClear), 1);
    ExpectColour(img.At(kSize - 4, kSize / 2), Byte(kClear), 1);
    // A 1-unit cube under an orthographic half-height of 2 covers a quarter of the view.
    EXPECT_NEAR(RunWidth(img, {255, 0, 0, 255}), kSize / 4, 1);
}

TEST_F(RenderPixelsTest, DoublingTheOrthographicSizeHalvesTheCubeOnScreen) {
    Cube(&red);
    int before = RunWidth(Frame(), {255, 0, 0, 255});
    camera->SetOrthographicSize(4);
    int after = RunWidth(Frame(), {255, 0, 0, 255});
    EXPECT_NEAR(before, 32, 1);
    EXPECT_NEAR(after, before / 2, 1);
}

TEST_F(RenderPixelsTest, OneMaterialColourChangeIsSeenByBothRenderers) {
    Material shared{{0, 1, 0, 1}, false};
    Cube(&shared, {-1, 0, 0});
    Cube(&shared, {1, 0, 0});
    Cube(&red, {0, 1.5f, 0});
    const int left = kSize / 2 - kSize / 4, right = kSize / 2 + kSize / 4, mid = kSize / 2;
    const Render::Image& a = Frame();
    EXPECT_EQ(a.At(left, mid), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(a.At(right, mid), (Rgba8{0, 255, 0, 255}));
    shared.SetColor({0, 0, 1, 1});
    const Render::Image& b = Frame();
    EXPECT_EQ(b.At(left, mid), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(b.At(right, mid), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(b.At(mid, mid + kSize * 3 / 8), (Rgba8{255, 0, 0, 255}));  // a renderer of another material keeps its colour
}

TEST_F(RenderPixelsTest, LitSurfacesTakeTheLightAndFallBackToAmbientWhenItIsOff) {
    Material white{Color::White(), true};
    Cube(&white);
    renderer->SetAmbientColor({0.2f, 0.2f, 0.2f, 1});
    auto* sun = World().CreateObject("Sun");
    sun->AddComponent<Light>()->SetIntensity(0.5f);
    // Shining along +Z: straight onto the cube face the camera sees.
    ExpectColour(Frame().At(kSize / 2, kSize / 2), Byte({0.7f, 0.7f, 0.7f, 1}));
    sun->SetActive(false);
    ExpectColour(Frame().At(kSize / 2, kSize / 2), Byte({0.2f, 0.2f, 0.2f, 1}));
}

TEST_F(RenderPixelsTest, LightFollowsTheSurfaceUnderANonUniformScale) {
    // A cube tipped 45 degrees about x under a parent stretched twice along y: its two faces seen
    // from the camera lean toward it more than their tipped normals say (normals transform by the
    // inverse transpose), so both take more of a light that shines along the view.
    Material white{Color::White(), true};
    auto* parent = World().CreateObject("Stretch");
    parent->GetTransform().SetLocalScale({1, 2, 1});
    MeshRenderer* cube = Cube(&white);
    cube->GetTransform().SetParent(&parent->GetTransform(), false);
    cube->GetTransform().SetLocalEulerAngles({45, 0, 0});
    renderer->SetAmbientColor({0.2f, 0.2f, 0.2f, 1});
    World().CreateObject("Sun")->AddComponent<Light>()->SetIntensity(0.5f);
    // Each face's normal: (0, 0.707, 0.707) scaled by (1, 1/2, 1), normalised: 0.894 along the view.
    const Render::Image& img = Frame();
    const Rgba8 lit = Byte({0.2f + 0.5f * 0.894f, 0.2f + 0.5f * 0.894f, 0.2f + 0.5f * 0.894f, 1});
    ExpectColour(img.At(kSize / 2, kSize / 2 + 12), lit);
    ExpectColour(img.At(kSize / 2, kSize / 2 - 12), lit);
}

TEST_F(RenderPixelsTest, EachCameraDrawsItsOwnMeshesQuadsAndLayers) {
    // Two cameras in one frame, the second drawing over the first: each pass must reach its own
    // instances in the frame's shared buffers.
    Material green{{0, 1, 0, 1}, false}, blue{{0, 0, 1, 1}, false};
    camera->SetCullingMask(1 << 0);
    Cube(&green, {-1, 0, 0});
    Cube(&red, {0, 1.2f, 0});
    auto* overlay = World().CreateObject("Overlay");
    overlay->GetTransform().SetPosition({0, 0, -5});
    Camera* second = overlay->AddComponent<Camera>();
    second->SetOrthographic(true);
    second->SetOrthographicSize(2);
    second->SetClearMode(CameraClear::DepthOnly);
    second->SetDepth(1);
    second->SetCullingMask(1 << 5);
    MeshRenderer* b = Cube(&blue, {1, 0, 0});
    b->GetSceneObject().SetLayer(5);
    MeshRenderer* g2 = Cube(&green, {1, -1.2f, 0});
    g2->GetSceneObject().SetLayer(5);
    // A world quad, drawn in both passes at the bottom left.
    Render::UiQuad q;
    const Color yellow{1, 1, 0, 1};
    q.v[0] = {{-1.5f, -1.5f, 0}, {0, 1}, yellow};
    q.v[1] = {{-1.5f, -0.9f, 0}, {0, 0}, yellow};
    q.v[2] = {{-0.9f, -0.9f, 0}, {1, 0}, yellow};
    q.v[3] = {{-0.9f, -1.5f, 0}, {1, 1}, yellow};
    Batch().SubmitWorldQuad(q);
    const Render::Image& img = Frame();
    const int unit = kSize / 4;  // pixels per world unit
    auto at = [&](float x, float y) { return img.At(kSize / 2 + int(x * unit), kSize / 2 + int(y * unit)); };
    EXPECT_EQ(at(-1, 0), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(at(0, 1.2f), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(at(1, 0), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(at(1, -1.2f), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(at(-1.2f, -1.2f), (Rgba8{255, 255, 0, 255}));
    ExpectColour(at(0, 0), Byte(kClear), 1);
}

TEST_F(RenderPixelsTest, AMovingCubeIsDrawnWhereItIsInEveryFrame) {
    // Frames follow each other while the driver may still hold earlier ones: each shows its own
    // instance data, never an earlier frame's.
    MeshRenderer* cube = Cube(&red);
    for (float x : {-1.0f, 0.5f, 1.0f, -0.5f}) {
        cube->GetTransform().SetPosition({x, 0, 0});
        Frames(2);
        const Render::Image& img = Frame();
        const int px = kSize / 2 + int(x * kSize / 4);
        EXPECT_EQ(img.At(px, kSize / 2), (Rgba8{255, 0, 0, 255})) << x;
        ExpectColour(img.At(kSize / 2 - int(x * kSize / 4), kSize / 2), Byte(kClear), 1);
    }
}

TEST_F(RenderPixelsTest, PerspectiveShowsNearerCubesBiggerAndHidesFartherOnesBehindThem) {
    camera->SetOrthographic(false);
    camera->SetFieldOfView(60);
    Material blue{{0, 0, 1, 1}, false};
    Cube(&red, {0, 0, 0});
    Cube(&blue, {0, 0, 3});  // behind the red one, larger in the world but farther
    const Render::Image& img = Frame();
    EXPECT_EQ(img.At(kSize / 2, kSize / 2), (Rgba8{255, 0, 0, 255}));
    // The front face, 4.5 units away, sees a half-height of tan(30) x 4.5 = 2.6 units: about 25 pixels across.
    EXPECT_NEAR(RunWidth(img, {255, 0, 0, 255}), int(std::lround(kSize * 0.5 / (std::tan(30 * kDeg2Rad) * 4.5))), 2);
}

TEST_F(RenderPixelsTest, ScreenQuadsDrawOnTopAndTheBatchIsClearedAfterTheFrame) {
    Cube(&red);
    Render::UiQuad q;
    Color c{1, 1, 0, 1};
    q.v[0] = {{0, 0, 0}, {0, 1}, c};
    q.v[1] = {{0, 64, 0}, {0, 0}, c};
    q.v[2] = {{64, 64, 0}, {1, 0}, c};
    q.v[3] = {{64, 0, 0}, {1, 1}, c};
    Batch().SubmitScreenQuad(q);
    const Render::Image& img = Frame();
    EXPECT_EQ(img.At(60, 60), (Rgba8{255, 255, 0, 255}));  // over the cube (origin bottom-left)
    EXPECT_EQ(img.At(70, 70), (Rgba8{255, 0, 0, 255}));
    EXPECT_TRUE(Batch().ScreenQuads().empty());
    EXPECT_EQ(Frame().At(60, 60), (Rgba8{255, 0, 0, 255}));
}

TEST_F(RenderPixelsTest, TexturedSpritesShowTheirRectangleTopRowUp) {
    // 2x2 texture: top row red, green; bottom row blue, white.
    const std::uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    Render::TextureId tex = Batch().CreateTexture(2, 2, Render::TextureFormat::Rgba8, px);
    Sprite whole(tex, {}, 1);  // 2 x 2 world units
    auto* o = World().CreateObject("Sprite");
    o->AddComponent<SpriteRenderer>()->SetSprite(&whole);
    const Render::Image& img = Frame();
    const int q = kSize / 8;  // a quarter of a unit, well inside each texel's quadrant
    // Texel centres, give or take the bilinear filter's half-pixel.
    ExpectColour(img.At(kSize / 2 - q, kSize / 2 + q), {255, 0, 0, 255}, 12);
    ExpectColour(img.At(kSize / 2 + q, kSize / 2 + q), {0, 255, 0, 255}, 12);
    ExpectColour(img.At(kSize / 2 - q, kSize / 2 - q), {0, 0, 255, 255}, 12);
    ExpectColour(img.At(kSize / 2 + q, kSize / 2 - q), {255, 255, 255, 255}, 12);
    Batch().DestroyTexture(tex);
}

TEST_F(RenderPixelsTest, ACapturedFrameIsWrittenAsAPng) {
    Cube(&red);
    const Render::Image& img = Frame();
    auto path = std::filesystem::temp_directory_path() / "quorrin_render_test.png";
    img.WritePng(path.string());
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    in.close();
    std::filesystem::remove(path);
    EXPECT_THROW(img.WritePng("/nonexistent-dir/x.png"), Error);
    EXPECT_THROW(img.At(kSize, 0), ArgumentOutOfRangeError);
}

}  // namespace
