// The arena fit: from the camera's own rotation and field of view, every corner of the arena lands
// inside the screen the heads-up display leaves free, at tall phone, phone and landscape aspects,
// closed and with the bottom area open, and the arena fills that room in one direction.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "game/presentation/camera_arena_fit.h"
#include "tests/support/engine_test.h"

namespace {

using Oskerra::Quorrin::AppManagers::CameraArenaFit;

// An arena's floor (18 x 28, 0.5 thick) inside its walls (0.6 high), as LevelCorners finds it.
std::array<Engine::Vec3, 8> Arena() {
    const Engine::Vec3 lo{-9.5f, -0.5f, -7.5f}, hi{9.5f, 0.6f, 21.5f};
    std::array<Engine::Vec3, 8> c;
    for (int i = 0; i < 8; ++i) c[static_cast<std::size_t>(i)] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    return c;
}

struct FitCase {
    std::string name;
    int width, height;
    Engine::Rect safe;
    float bottomInset;  // canvas units: the closed bottom bar, or the open drawer
    float canvasScale;
};

class CameraArenaFitTest : public Testing::EngineTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(CameraArenaFitTest, EveryCornerOfTheArenaIsInsideTheFreeScreenAndTheArenaFillsItOneWay) {
    const FitCase c = GetParam();
    Engine::Screen::SetSize(c.width, c.height);
    Engine::SceneObject* o = World().CreateObject("Main Camera");
    auto* camera = o->AddComponent<Engine::Camera>();
    camera->SetFieldOfView(55);
    o->GetTransform().SetRotation(Engine::Quat::Euler(42, 0, 0));  // the main scene's camera

    const CameraArenaFit::Region region = CameraArenaFit::FreeRegion(c.safe, c.width, c.height, c.canvasScale, 560, c.bottomInset, 12);
    ASSERT_LT(region.bottom, region.top);
    Engine::Vec3 position;
    ASSERT_TRUE(CameraArenaFit::FitPosition(Arena(), o->GetTransform().Rotation(), 55, camera->Aspect(), region, position));
    o->GetTransform().SetPosition(position);

    float left = 1, right = 0, bottom = 1, top = 0;
    for (const Engine::Vec3& corner : Arena()) {
        const Engine::Vec3 v = camera->WorldToViewportPoint(corner);
        ASSERT_GT(v.z, camera->NearClip());
        left = std::min(left, v.x), right = std::max(right, v.x), bottom = std::min(bottom, v.y), top = std::max(top, v.y);
    }
    constexpr float kEps = 1e-3f;
    EXPECT_GE(left, region.left - kEps);
    EXPECT_LE(right, region.right + kEps);
    EXPECT_GE(bottom, region.bottom - kEps);
    EXPECT_LE(top, region.top + kEps);
    // As near as it can be: the arena touches both edges of the tighter direction.
    const bool fillsAcross = left - region.left < 0.01f && region.right - right < 0.01f;
    const bool fillsUp = bottom - region.bottom < 0.01f && region.top - top < 0.01f;
    EXPECT_TRUE(fillsAcross || fillsUp) << "left " << left << " right " << right << " bottom " << bottom << " top " << top;
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraArenaFitTest,
                         ::testing::Values(FitCase{"TallPhone9by21", 1080, 2520, {0, 80, 1080, 2360}, 150, 1},
                                           FitCase{"TallPhone9by21Open", 1080, 2520, {0, 80, 1080, 2360}, 480, 1},
                                           FitCase{"Phone9by16", 540, 960, {0, 0, 540, 960}, 150, 0.5f},
                                           FitCase{"Phone9by16Open", 540, 960, {0, 0, 540, 960}, 480, 0.5f},
                                           FitCase{"Landscape16by9", 1920, 1080, {0, 0, 1920, 1080}, 150, 0.5625f},
                                           FitCase{"Landscape16by9Open", 1920, 1080, {0, 0, 1920, 1080}, 480, 0.5625f}),
                         [](const ::testing::TestParamInfo<FitCase>& i) { return i.param.name; });

TEST(CameraArenaFitRegion, AnEmptyRegionHasNoFit) {
    Engine::Vec3 position;
    EXPECT_FALSE(CameraArenaFit::FitPosition(Arena(), Engine::Quat::Euler(42, 0, 0), 55, 0.5f, {0, 1, 0.6f, 0.4f}, position));
}

}  // namespace
