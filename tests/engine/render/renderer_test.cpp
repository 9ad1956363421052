// The renderer's backend as the runtime's options choose it: frames recorded headless, GL beside
// an offscreen window (SDL's offscreen driver with Mesa's software renderer).
#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/recording_render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_batch.h"
#include "tests/support/engine_test.h"

namespace {

using namespace Engine;

// Runs whole frames through a runtime and compares what the renderer reports with the scene that
// was set up for it. The headless tests read the counts of the recording backend, the
// parameterised ones the backend's name before and after the first frame, and the offscreen ones
// work on GL with a window that can be closed. Objects and quads go in first, Frames draws them,
// and only then are counts read. Tests that need a window fetch the renderer inside a try block,
// so that a machine which cannot open one skips them.
class RecordingRendererTest : public Testing::EngineTest {
protected:
    RecordingRendererTest() {
        Screen::SetSize(300, 500);
        auto* cam = World().CreateObject("Camera");
        cam->GetTransform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
    }
    // This body runs before the base class is destroyed, and puts the static screen size back so
    // that no later test starts at 300 x 500.
    ~RecordingRendererTest() override { Screen::SetSize(1080, 1920); }
    // The renderer component gets a pointer to the material, so callers pass the fixture's own
    // members, which live through every frame of a test body.
    void Cube(Material* m, Vec3 pos) {
        auto* o = World().CreateObject("Cube");
        o->GetTransform().SetPosition(pos);
        o->AddComponent<MeshRenderer>()->SetMaterial(m);
    }
    Render::UiBatch& Batch() { return runtime.Service<Render::UiBatch>(); }

    Material solid{Color::Red()};
    // The alpha of 0.5 is what makes a mesh with this material count as transparent; the red one
    // counts as opaque.
    Material glass{{0, 0, 1, 0.5f}};
};

TEST_F(RecordingRendererTest, AHeadlessFrameIsRecordedWithWhatItWouldHaveDrawn) {
    Renderer& renderer = runtime.Service<Renderer>();
    // An assertion, because the lines below dereference the recording.
    ASSERT_NE(renderer.Recording(), nullptr);
    EXPECT_EQ(renderer.Backend()->Name(), "recording");
    EXPECT_TRUE(renderer.IsDrawing());
    Cube(&solid, {-1, 0, 0});
    Cube(&solid, {1, 0, 0});
    Cube(&glass, {0, 1, 0});
    // Two quads go to the screen and one to the world, so that swapped counters would show.
    Render::UiQuad quad;
    Batch().SubmitScreenQuad(quad);
    Batch().SubmitScreenQuad(quad);
    Batch().SubmitWorldQuad(quad);
    // Asked for before the frame, because it is the next frame that settles the request:
    // afterwards nothing is pending and the capture is empty.
    renderer.CaptureNextFrame();
    Frames(1);

    // A reference to the backend's own list, so it grows as frames run: 1 entry here, 3 after the
    // two further frames.
    const auto& frames = renderer.Recording()->Frames();
    ASSERT_EQ(frames.size(), 1u);
    const Render::RecordedFrame& f = frames[0];
    EXPECT_EQ(f.width, 300);  // the null window's size is the configured screen
    EXPECT_EQ(f.height, 500);
    EXPECT_EQ(f.cameras, 1);
    EXPECT_EQ(f.opaqueMeshes, 2);
    EXPECT_EQ(f.transparentMeshes, 1);
    EXPECT_EQ(f.screenQuads, 2);
    EXPECT_EQ(f.worldQuads, 1);
    EXPECT_EQ(renderer.Recording()->LastScreenQuads().size(), 2u);
    // The batch holds one frame: drawn, then cleared. A recording has no pixels to capture.
    EXPECT_TRUE(Batch().ScreenQuads().empty());
    EXPECT_TRUE(Batch().WorldQuads().empty());
    EXPECT_FALSE(renderer.CapturePending());
    EXPECT_TRUE(renderer.LastCapture().Empty());
    EXPECT_EQ(runtime.Service<Platform>().NullWindow().PresentedFrames(), 1);

    // Nothing is submitted for these two frames, so a quad counted in the last one would be left
    // over from the first.
    Frames(2);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2].screenQuads, 0);
    EXPECT_EQ(renderer.FramesDrawn(), 3);
}

struct BackendCase {
    const char* name;
    DeviceMode devices;
    std::string_view beforeFirstFrame;  ///< "" for no backend yet
    std::string_view afterFirstFrame;
    // GoogleTest finds this by its name and prints the case with it, instead of dumping the bytes
    // of the struct.
    friend void PrintTo(const BackendCase& c, std::ostream* out) { *out << c.name; }
};

class RendererBackendChoiceTest : public Testing::EngineTest, public ::testing::WithParamInterface<BackendCase> {
protected:
    // The base class needs its options before this object exists. That works because Options and
    // GetParam are both static.
    RendererBackendChoiceTest() : EngineTest(Options(GetParam().devices)) {}
    static RuntimeOptions Options(DeviceMode devices) {
        RuntimeOptions o = Testing::OffscreenOptions(64, 64);
        o.devices = devices;
        return o;
    }
    // No backend reads as an empty name, which is how a case says that none exists before the
    // first frame.
    static std::string_view NameOf(Renderer& r) { return r.Backend() ? r.Backend()->Name() : std::string_view(); }
};

TEST_P(RendererBackendChoiceTest, TheRuntimeOptionsChooseTheBackend) {
    Renderer* renderer = nullptr;
    // Asking for the renderer can throw where the device mode is not available. The pointer
    // carries the result out of the block, and the error's text becomes the reason for the skip.
    try {
        renderer = &runtime.Service<Renderer>();
    } catch (const Error& e) {
        GTEST_SKIP() << e.what();
    }
    EXPECT_EQ(NameOf(*renderer), GetParam().beforeFirstFrame);
    Frames(1);
    EXPECT_EQ(NameOf(*renderer), GetParam().afterFirstFrame);
    EXPECT_EQ(renderer->FramesDrawn(), 1);
    // Compared with the platform's own width, not with 64, so the check holds in every device
    // mode.
    EXPECT_EQ(renderer->LastFrame().width, runtime.Service<Platform>().Backend().DrawableWidth());
}

// The GL backend needs the window's context, so it comes with the first frame drawn in it.
INSTANTIATE_TEST_SUITE_P(Modes, RendererBackendChoiceTest,
                         ::testing::Values(BackendCase{"Headless", DeviceMode::Headless, "recording", "recording"},
                                           BackendCase{"Offscreen", DeviceMode::Offscreen, "", "gl"},
                                           BackendCase{"Window", DeviceMode::Window, "", "gl"}),
                         [](const auto& info) { return std::string(info.param.name); });

class OffscreenRendererTest : public Testing::EngineTest {
protected:
    OffscreenRendererTest() : EngineTest(Testing::OffscreenOptions(64, 64)) {}
};

TEST_F(OffscreenRendererTest, TheGlBackendGoesWithTheWindowAndNothingIsDrawnWithoutOne) {
    Renderer* renderer = nullptr;
    try {
        renderer = &runtime.Service<Renderer>();
    } catch (const WindowError& e) {
        GTEST_SKIP() << e.what();
    }
    // One drawn frame first, so that there is a working backend to lose when the window closes.
    Frames(1);
    ASSERT_TRUE(renderer->IsDrawing());
    runtime.Service<Platform>().CloseWindow();
    EXPECT_FALSE(renderer->IsDrawing());
    Render::UiQuad quad;
    runtime.Service<Render::UiBatch>().SubmitScreenQuad(quad);
    // The loop still runs a frame, but the renderer does not count it: FramesDrawn stays at 1.
    Frames(1);
    EXPECT_EQ(renderer->FramesDrawn(), 1);
    EXPECT_EQ(runtime.Service<Render::UiBatch>().ScreenQuads().size(), 1u);  // kept: nothing drew it
}

}  // namespace

namespace {

TEST_F(OffscreenRendererTest, TheRecordingAndTheGlBackendCountTheSameTrianglesForAFrame) {
    Renderer* renderer = nullptr;
    try {
        renderer = &runtime.Service<Renderer>();
    } catch (const WindowError& e) {
        GTEST_SKIP() << e.what();
    }
    auto* cam = World().CreateObject("Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    Material solid{Color::Red()}, glass{{0, 0, 1, 0.5f}};
    const std::pair<PrimitiveType, Material*> meshes[] = {{PrimitiveType::Cube, &solid}, {PrimitiveType::Sphere, &solid}, {PrimitiveType::Capsule, &glass}};
    float x = -2;
    for (auto [mesh, material] : meshes) {
        auto* o = World().CreateObject("Mesh");
        // The step is taken before the value is used, so from -2 the meshes stand at x = -1, 0 and
        // 1.
        o->GetTransform().SetPosition({x += 1, 0, 0});
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        r->SetMaterial(material);
    }
    // Submits the quads anew on each call, since drawing a frame empties the batch. Both backends
    // thus get the same input.
    auto frame = [&] {
        Render::UiQuad quad;
        runtime.Service<Render::UiBatch>().SubmitScreenQuad(quad);
        runtime.Service<Render::UiBatch>().SubmitWorldQuad(quad);
        Frames(1);
        return renderer->Backend()->LastStats();
    };
    const Render::DrawStats gl = frame();
    std::int64_t expected = 2 + 2;  // the two quads
    // The detail is taken from the frame just drawn, so the sum follows the level the renderer
    // chose for each mesh. Three indices make a triangle: 36 indices would add 12.
    for (const auto& d : renderer->LastFrame().cameras.at(0).opaque) expected += std::int64_t(PrimitiveMesh(d.mesh, d.detail).indices.size() / 3);
    for (const auto& d : renderer->LastFrame().cameras.at(0).transparent) expected += std::int64_t(PrimitiveMesh(d.mesh, d.detail).indices.size() / 3);
    EXPECT_EQ(gl.triangles, expected);
    EXPECT_EQ(gl.drawCalls, 5);  // cube, sphere, capsule, world quad, screen quad
    EXPECT_GT(gl.uploadBytes, 0);
    EXPECT_GT(gl.driverSeconds, 0);
    // The wait is counted within the driver's time, and that in turn within the renderer's draw
    // time checked next.
    EXPECT_LE(gl.waitSeconds, gl.driverSeconds);
    EXPECT_GE(renderer->LastTimings().draw, gl.driverSeconds);

    // Passing null does not leave the renderer without a backend: the next frame is recorded, and
    // its stats are read through Backend() as before.
    renderer->UseBackend(nullptr);
    const Render::DrawStats recorded = frame();
    EXPECT_EQ(recorded.triangles, gl.triangles);
    EXPECT_EQ(recorded.drawCalls, 0);  // it draws nothing
}

}  // namespace
