/*
 * Keeps enabled cameras in a shared registry and converts points between world, viewport and
 * screen space. World points go through the view matrix, the projection and the divide by w; the
 * way back skips the matrices, rebuilding the camera-space point from the field of view or
 * orthographic size before applying position and rotation. Viewport coordinates run from 0 to 1
 * across the picture, screen coordinates are those times the screen size, and z is camera-space
 * depth in both.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/scene_object.h"
#include "engine/platform/input.h"
#include "engine/render/render_registry.h"

namespace Engine {

ENGINE_ENUM(CameraClear) {
    ReflectEnum<CameraClear>({{"SolidColor", CameraClear::SolidColor},
                              {"Gradient", CameraClear::Gradient},
                              {"DepthOnly", CameraClear::DepthOnly},
                              {"Nothing", CameraClear::Nothing}},
                             "Engine.CameraClear");
}

ENGINE_REFLECT(Camera, "Engine.Camera") {
    r.Field("clearColor", &Camera::_clearColor)
        .Field("clearColorBottom", &Camera::_clearColorBottom)
        .Field("clearMode", &Camera::_clearMode)
        .Field("orthographic", &Camera::_orthographic)
        .Field("fieldOfView", &Camera::_fieldOfView)
        .Field("orthographicSize", &Camera::_orthographicSize)
        .Field("nearClip", &Camera::_nearClip)
        .Field("farClip", &Camera::_farClip)
        .Field("depth", &Camera::_depth)
        .Field("cullingMask", &Camera::_cullingMask)
        .Field("isMainCamera", &Camera::_isMainCamera);
}

// Created on first use, so callers do not depend on static initialization order.
RenderRegistry& RenderRegistry::Get() {
    static RenderRegistry r;
    return r;
}

// The first registry entry flagged as main wins; without one the first entry stands in, and null
// means no camera is enabled.
Camera* Camera::Main() {
    const auto& all = RenderRegistry::Get().cameras.Items();
    for (Camera* c : all)
        if (c->_isMainCamera) return c;
    return all.empty() ? nullptr : all.front();
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out = RenderRegistry::Get().cameras.Items();
    // Sorts a copy, so the registry keeps its order; the stable sort leaves cameras of equal depth
    // in registry order.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->_depth < b->_depth; });
    return out;
}

void Camera::WhenEnabled() { RenderRegistry::Get().cameras.Add(this); }
void Camera::WhenDisabled() { RenderRegistry::Get().cameras.Remove(this); }

void Camera::SetFieldOfView(float degrees) {
    // Written as a negated range so that NaN is refused too.
    if (!(degrees >= 1 && degrees <= 179)) throw ArgumentOutOfRangeError("degrees", "The field of view must lie between 1 and 179 degrees.");
    _fieldOfView = degrees;
}

void Camera::SetOrthographicSize(float size) {
    if (!(size > 0)) throw ArgumentOutOfRangeError("size", "The orthographic size must be positive.");
    _orthographicSize = size;
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
    if (!(nearClip > 0 && farClip > nearClip)) throw ArgumentOutOfRangeError("nearClip", "Clip planes need 0 < near < far.");
    _nearClip = nearClip;
    _farClip = farClip;
}

float Camera::Aspect() const { return float(Screen::Width()) / float(Screen::Height()); }

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // The transform's scale is left out, so scaling the camera's own object does not resize the
    // view.
    return Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::ProjectionMatrix() const {
    // Content may hold values the setters would refuse; keep the matrix finite regardless.
    float n = std::max(_nearClip, 1e-4f), f = std::max(_farClip, n + 1e-3f);
    if (_orthographic) return Mat4::Orthographic(std::max(_orthographicSize, 1e-4f), Aspect(), n, f);
    return Mat4::Perspective(Clamp(_fieldOfView, 1, 179), Aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec3 view = ViewMatrix().MultiplyPoint(world);
    Vec4 clip = ProjectionMatrix() * Vec4{view.x, view.y, view.z, 1};
    // Keeps the divide finite for a point in the plane of a perspective camera, where w is about
    // 0.
    float w = std::fabs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    // Maps -1..1 to 0..1, so a clip.x / w of 0.5 gives 0.75.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec3 v = WorldToViewportPoint(world);
    return {v.x * Screen::Width(), v.y * Screen::Height(), v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    // Camera space point at depth z whose projection is the viewport point.
    float ndcX = viewport.x * 2 - 1, ndcY = viewport.y * 2 - 1;
    Vec3 local;
    if (_orthographic) {
        float h = _orthographicSize;
        local = {ndcX * h * Aspect(), ndcY * h, viewport.z};
    } else {
        // Half the picture height at depth 1, which grows in proportion to depth: a 90 degree
        // field gives t = 1, so with viewport.z = 5 the top edge (viewport.y = 1) lies 5 units
        // above the centre.
        float t = std::tan(Clamp(_fieldOfView, 1, 179) * kDeg2Rad * 0.5f);
        local = {ndcX * t * Aspect() * viewport.z, ndcY * t * viewport.z, viewport.z};
    }
    const Transform& tr = GetTransform();
    return tr.Position() + tr.Rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return ViewportToWorldPoint({screen.x / Screen::Width(), screen.y / Screen::Height(), screen.z});
}

// Two points one unit of depth apart give the direction for both projections: parallel rays when
// orthographic, spreading rays in perspective. The ray starts on the near plane, not at the
// camera's position.
Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    Vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, _nearClip});
    Vec3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, _nearClip + 1});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    return ViewportPointToRay({screen.x / Screen::Width(), screen.y / Screen::Height()});
}

}  // namespace Engine
