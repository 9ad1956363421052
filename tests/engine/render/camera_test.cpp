/*
 * Checks how a camera maps between world, viewport and screen space, which settings it refuses,
 * and how the main camera is chosen. Viewport points run from 0 to 1 from the bottom left, with
 * the distance along the view direction in z. Expected values are worked out by hand for a
 * portrait screen of 1080 by 1920, which the fixture sets before any camera is made. Comparisons
 * allow a small tolerance for float rounding.
 */
#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "tests/support/engine_test.h"

namespace {

using Engine::Camera;
using Engine::Vec2;
using Engine::Vec3;

// Compares each axis by itself, so a failure names the coordinate that is off.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public Testing::EngineTest {
protected:
    // Fixes the aspect ratio at 1080 / 1920 = 0.5625, on which the horizontal expectations below
    // depend.
    CameraTest() { Engine::Screen::SetSize(1080, 1920); }
    // The world owns the camera; the tests hold only a plain pointer. The camera is not rotated
    // and looks along +z, so from z = -10 the origin lies at distance 10.
    Camera* MakeCamera(Vec3 position, bool orthographic = false) {
        auto* o = World().CreateObject("Camera");
        o->GetTransform().SetPosition(position);
        auto* c = o->AddComponent<Camera>();
        c->SetOrthographic(orthographic);
        return c;
    }
};

TEST_F(CameraTest, PerspectiveViewportPointsFollowTheFieldOfView) {
    Camera* cam = MakeCamera({0, 0, -10});
    // At 90 degrees half the visible height equals the distance, since the tangent of 45 degrees
    // is 1.
    cam->SetFieldOfView(90);
    ExpectNear(cam->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});
    // With 90 degrees the top edge at distance 10 is 10 units up; the right edge aspect x 10 across.
    ExpectNear(cam->WorldToViewportPoint({0, 10, 0}), {0.5f, 1, 10});
    ExpectNear(cam->WorldToViewportPoint({10 * 1080.0f / 1920.0f, -10, 0}), {1, 0, 10});
    // Half way up to the top edge is viewport y = 0.75, and 0.75 x 1920 = 1440. The tolerance is
    // wider because the result is in pixels.
    ExpectNear(cam->WorldToScreenPoint({0, 5, 0}), {540, 1440, 10}, 0.05f);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheVisibleHeight) {
    Camera* cam = MakeCamera({0, 0, -10}, true);
    cam->SetOrthographicSize(4);
    // The point at z = 3 is 13 away and still sits on the top edge, since distance does not shrink
    // things in this projection.
    ExpectNear(cam->WorldToViewportPoint({0, 4, 3}), {0.5f, 1, 13});
    // Size 4 shows y from -4 to 4, so -2 is at (-2 + 4) / 8 = 0.25.
    ExpectNear(cam->WorldToViewportPoint({-4 * 1080.0f / 1920.0f, -2, 0}), {0, 0.25f, 10});
    cam->SetOrthographicSize(8);
    // Doubling the size halves the distance from the centre: (4 + 8) / 16 = 0.75.
    ExpectNear(cam->WorldToViewportPoint({0, 4, 3}), {0.5f, 0.75f, 13});
}

// Goes to the viewport and back with a moved and rotated camera in both projections. The round
// trip works only because z keeps the distance, without which a viewport point would stand for a
// whole line in the world.
TEST_F(CameraTest, ViewportToWorldInvertsWorldToViewport) {
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera({1, 2, -7}, ortho);
        cam->GetTransform().SetEulerAngles({20, 35, 0});
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{2, -1, 3}, Vec3{-4, 3, 8}}) {
            Vec3 v = cam->WorldToViewportPoint(p);
            ExpectNear(cam->ViewportToWorldPoint(v), p, 2e-3f);
        }
        Engine::Destroy(&cam->GetSceneObject());
        Frames(1);
    }
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlaneAndHitsThePointSeenThere) {
    Camera* cam = MakeCamera({0, 3, -10});
    cam->GetTransform().LookAt({0, 0, 0});
    Vec3 target{1.5f, 0.5f, 2};
    Vec3 screen = cam->WorldToScreenPoint(target);
    Engine::Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
    EXPECT_NEAR(ray.direction.Length(), 1, 1e-5f);
    // The distance is measured along the view direction. The ray starts off the centre axis, so
    // its plain distance from the camera would be larger than the near clip value.
    float along = Vec3::Dot(ray.origin - cam->GetTransform().Position(), cam->GetTransform().Forward());
    EXPECT_NEAR(along, cam->NearClip(), 1e-3f);
    // The direction has length 1, so the distance to the target is also the ray parameter at which
    // the target must be met.
    float t = Vec3::Distance(ray.origin, target);
    ExpectNear(ray.GetPoint(t), target, 2e-3f);

    Camera* ortho = MakeCamera({0, 0, -10}, true);
    Engine::Ray r = ortho->ScreenPointToRay({0, 0});
    ExpectNear(r.direction, {0, 0, 1});
    // Pixel (0, 0) is the bottom left corner. With the default half height of 5 it lies at y = -5
    // and x = -5 x 0.5625 = -2.8125. Orthographic rays are parallel, so the start point moves with
    // the pixel and the direction does not.
    ExpectNear(r.origin, {-5 * 1080.0f / 1920.0f, -5, -10 + ortho->NearClip()});
}

// A field of view must lie strictly between 0 and 180 degrees, the size must be above 0, and the
// near plane must be above 0 and in front of the far one.
TEST_F(CameraTest, SettersRejectValuesWithoutAProjection) {
    Camera* cam = MakeCamera({});
    EXPECT_THROW(cam->SetFieldOfView(0), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(cam->SetFieldOfView(180), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(cam->SetOrthographicSize(0), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(cam->SetClipPlanes(0, 10), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(cam->SetClipPlanes(5, 5), Engine::ArgumentOutOfRangeError);
    // A refused value leaves the setting alone, here at its default of 60.
    EXPECT_EQ(cam->FieldOfView(), 60);
}

TEST_F(CameraTest, MainCameraIsTheMarkedOneAmongEnabledCamerasOnActiveObjects) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera({});
    Camera* marked = MakeCamera({});
    EXPECT_EQ(Camera::Main(), first);  // none marked: the first enabled one
    marked->SetMainCamera(true);
    EXPECT_EQ(Camera::Main(), marked);
    // The mark stays on the camera while its object is inactive, but the camera is passed over in
    // favour of the first enabled one.
    marked->GetSceneObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    // One camera is disabled and the other is on an inactive object, so there is no candidate and
    // the result is null. Callers have to allow for that.
    EXPECT_EQ(Camera::Main(), nullptr);
    marked->GetSceneObject().SetActive(true);
    // Switching the object back on is enough, with no need to mark the camera again.
    EXPECT_EQ(Camera::Main(), marked);
    Engine::Destroy(&marked->GetSceneObject());
    Frames(1);
    // The first camera is still disabled, so destroying the marked one leaves none.
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, AllCamerasAreOrderedByDepth) {
    Camera* a = MakeCamera({});
    Camera* b = MakeCamera({});
    a->SetDepth(5);
    b->SetDepth(-1);
    // Lower depth comes first, so b precedes a although it was created later.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{b, a}));
}

}  // namespace
