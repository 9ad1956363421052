/*
 * Solves for the camera position that frames a level's bounding box and writes it to the camera
 * each frame. AfterFrame drives it: it advances the shake, refreshes the cached corners when the
 * current level changes, turns the screen's safe area and insets into a viewport region, and
 * passes both to FitPosition. The three static functions hold the geometry and touch no member
 * state. The shake is added only to the written position and never enters the fit, so it cannot
 * disturb the framing.
 */
#include "game/presentation/camera_arena_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "framework/managers/managers.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mworld.h"
#include "game/presentation/mcamera.h"

namespace Oskerra::Quorrin::AppManagers {

using Trevalo::Core::ManagersCore::Managers;

// Only the canvas root, insets and margin are content; the camera, the corner cache and the shake
// state are set at run time.
ENGINE_REFLECT(CameraArenaFit, "Oskerra.Quorrin.AppManagers.CameraArenaFit") {
    r.Field("_uiRoot", &CameraArenaFit::_uiRoot)
        .Field("_topInset", &CameraArenaFit::_topInset)
        .Field("_bottomInset", &CameraArenaFit::_bottomInset)
        .Field("_bottomInsetOpen", &CameraArenaFit::_bottomInsetOpen)
        .Field("_sideMargin", &CameraArenaFit::_sideMargin);
}

namespace {
// The camera offsets still allowed along one axis. It starts unbounded, each corner narrows it,
// and it is empty once low passes high.
struct Span {
    float low = -std::numeric_limits<float>::max(), high = std::numeric_limits<float>::max();
    bool Fits() const { return low <= high; }
};
constexpr float kNear = 0.5f;  // the nearest corner stays this far in front of the camera
}  // namespace

bool CameraArenaFit::FitPosition(const std::array<Engine::Vec3, 8>& corners, const Engine::Quat& rotation, float fovDeg, float aspect, const Region& region,
                                 Engine::Vec3& out) {
    // The comparisons are written negated so that a NaN is refused as well.
    if (!(region.right > region.left) || !(region.top > region.bottom) || !(aspect > 0)) return false;
    const Engine::Vec3 right = rotation * Engine::Vec3::Right(), up = rotation * Engine::Vec3::Up(), fwd = rotation * Engine::Vec3::Forward();
    Engine::Vec3 centre;
    for (const auto& c : corners) centre = centre + c * 0.125f;
    const float t = std::tan(Engine::Clamp(fovDeg, 1, 179) * Engine::kDeg2Rad * 0.5f);
    // The camera at centre + a right + b up - s fwd sees a corner at depth f + s; it projects inside
    // the region when its offsets across the view stay within the region's slopes at that depth:
    // for each s that bounds a and b to an interval, and the nearest s with both non-empty wins.
    const float top = (2 * region.top - 1) * t, bottom = (2 * region.bottom - 1) * t;
    // Viewport fractions become slopes from the view's centre line: a right edge of 1 gives t *
    // aspect, 0.5 gives 0, and a left edge of 0 gives -t * aspect.
    const float rightSlope = (2 * region.right - 1) * t * aspect, leftSlope = (2 * region.left - 1) * t * aspect;
    float nearest = -std::numeric_limits<float>::max();
    // A corner's depth is its distance along fwd plus s, so the largest negated distance is the s
    // at which the closest corner has depth 0. Starting the search at least kNear beyond it keeps
    // each depth positive.
    for (const auto& c : corners) nearest = std::max(nearest, -Engine::Vec3::Dot(c - centre, fwd));
    auto spans = [&](float s, Span& a, Span& b) {
        a = {}, b = {};
        for (const auto& c : corners) {
            const Engine::Vec3 d = c - centre;
            const float depth = Engine::Vec3::Dot(d, fwd) + s, u = Engine::Vec3::Dot(d, up), r = Engine::Vec3::Dot(d, right);
            // A corner at height u is below the top edge when u - b <= top * depth, which gives b
            // >= u - top * depth; the other three bounds follow the same way.
            b.low = std::max(b.low, u - top * depth), b.high = std::min(b.high, u - bottom * depth);
            a.low = std::max(a.low, r - rightSlope * depth), a.high = std::min(a.high, r - leftSlope * depth);
        }
        return a.Fits() && b.Fits();
    };
    Span a, b;
    float lo = nearest + kNear, hi = lo + 1;
    // Doubles the step (1, 2, 4 and so on) until a distance fits. The step of 65536 is the last
    // one tried; the next exceeds the limit and reports failure.
    while (!spans(hi, a, b)) {
        hi = lo + (hi - lo) * 2;
        if (hi - lo > 1e5f) return false;
    }
    // When the nearest allowed distance already fits, hi equals lo and the bisection below does
    // not run.
    if (spans(lo, a, b)) hi = lo;
    // Bisection is valid because moving back only widens both intervals, so a distance that fits
    // is followed only by ones that fit. lo stays on the failing side and hi on the fitting side.
    // The count ends the loop where float spacing at large distances is coarser than the
    // tolerance.
    for (int i = 0; i < 48 && hi - lo > 1e-4f; ++i) {
        const float mid = (lo + hi) * 0.5f;
        if (spans(mid, a, b)) hi = mid;
        else lo = mid;
    }
    // The last probe may have been a failing mid, so a and b are computed again for hi before
    // their midpoints are used.
    spans(hi, a, b);
    out = centre + right * ((a.low + a.high) * 0.5f) + up * ((b.low + b.high) * 0.5f) - fwd * hi;
    return true;
}

// Builds one box along the world axes. Each source contributes all eight of its transformed
// corners, since a rotated source can reach its extremes at any of them.
bool CameraArenaFit::LevelCorners(const Core::LevelData& level, std::array<Engine::Vec3, 8>& out) {
    Engine::Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Engine::Vec3 hi = lo * -1.0f;
    bool any = false;
    for (const Engine::NavMeshSource* source : level.GetSceneObject().GetComponentsInChildren<Engine::NavMeshSource>()) {
        const Engine::Transform& t = source->GetTransform();
        const Engine::Vec3 half = source->Size() * 0.5f;
        for (int i = 0; i < 8; ++i) {
            const Engine::Vec3 local{source->Center().x + ((i & 1) ? half.x : -half.x), source->Center().y + ((i & 2) ? half.y : -half.y),
                                     source->Center().z + ((i & 4) ? half.z : -half.z)};
            const Engine::Vec3 p = t.TransformPoint(local);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            any = true;
        }
    }
    if (!any) return false;
    // The bits of i choose the sides: i = 5 is binary 101 and gives hi.x, lo.y, hi.z.
    for (int i = 0; i < 8; ++i) out[static_cast<std::size_t>(i)] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    return true;
}

CameraArenaFit::Region CameraArenaFit::FreeRegion(const Engine::Rect& safeArea, int screenWidth, int screenHeight, float canvasScale, float top, float bottom,
                                                 float sides) {
    const float w = static_cast<float>(std::max(screenWidth, 1)), h = static_cast<float>(std::max(screenHeight, 1));
    // On a fully safe 1080 x 1920 screen at scale 1, insets of 560, 150 and 12 give left 0.011,
    // right 0.989, bottom 0.078 and top 0.708. Large insets can invert the region, which
    // FitPosition then refuses.
    return {(safeArea.x + sides * canvasScale) / w, (safeArea.xMax() - sides * canvasScale) / w, (safeArea.y + bottom * canvasScale) / h,
            (safeArea.yMax() - top * canvasScale) / h};
}

void CameraArenaFit::WhenCreated() {
    _camera = GetComponent<Engine::Camera>();
    if (!_camera) LogError("CameraArenaFit needs a camera on its object.");
}

// A new shake replaces the running one. Refusing non-positive times keeps _shakeSeconds above
// zero, which ShakeOffset divides by.
void CameraArenaFit::Shake(float amplitude, float seconds) {
    if (!(seconds > 0) || !(amplitude > 0)) return;
    _shakeAmplitude = amplitude;
    _shakeSeconds = _shakeLeft = seconds;
}

Engine::Vec3 CameraArenaFit::ShakeOffset() {
    if (_shakeLeft <= 0) return {};
    // Time is taken off before the strength is computed, so the last frame of a shake yields zero
    // offset. With amplitude 0.2 and 0.1 of 0.4 seconds left, k is 0.05.
    _shakeLeft = std::max(0.0f, _shakeLeft - Engine::Time::UnscaledDeltaTime());
    _shakePhase += Engine::Time::UnscaledDeltaTime();
    const float k = _shakeAmplitude * (_shakeLeft / _shakeSeconds);
    // Two incommensurate frequencies per axis: a rattle, not a wobble.
    const float p = _shakePhase;
    // The weights 0.6 and 0.4 add up to 1, so neither axis exceeds k.
    return {k * (std::sin(p * 71.0f) * 0.6f + std::sin(p * 113.0f) * 0.4f), k * (std::sin(p * 89.0f + 1.3f) * 0.6f + std::sin(p * 53.0f) * 0.4f), 0};
}

void CameraArenaFit::AfterFrame() {
    Engine::Camera* camera = _camera.Get();
    if (!camera) return;
    Engine::Transform& t = camera->GetTransform();
    // Called once per frame because it advances the timer, and before the level checks so that a
    // shake also runs down while there is no level.
    const Engine::Vec3 shake = ShakeOffset();
    const MWorld* world = Managers::Resolve<MWorld>();
    const Engine::Handle<Core::LevelData> levelHandle = world ? world->CurrentLevel.Value() : Engine::Handle<Core::LevelData>();
    const Core::LevelData* level = levelHandle.Get();
    // A level without sources is remembered too, with _hasCorners false, so its hierarchy is not
    // walked again each frame.
    if (level && _cornersOf.Get() != level) {
        _hasCorners = LevelCorners(*level, _corners);
        _cornersOf = levelHandle;
    }
    const std::array<Engine::Vec3, 8>& corners = _corners;
    if (!level || Engine::Screen::Height() <= 0 || !_hasCorners) {
        // With nothing to frame, the camera sits at its holder's origin plus the shake; setting
        // the position, not adding to it, keeps offsets from piling up.
        t.SetLocalPosition(t.Rotation() * shake);
        return;
    }
    const MCamera* cam = Managers::Resolve<MCamera>();
    const bool open = cam && cam->UiOpened();
    const float scale = _uiRoot ? _uiRoot->LocalScale().x : 1.0f;
    const Region region = FreeRegion(Engine::Screen::SafeArea(), Engine::Screen::Width(), Engine::Screen::Height(), scale, _topInset,
                                     open ? _bottomInsetOpen : _bottomInset, _sideMargin);
    Engine::Vec3 position;
    // When no position fits, nothing is written and the camera stays where it is.
    if (!FitPosition(corners, t.Rotation(), camera->FieldOfView(), camera->Aspect(), region, position)) return;
    t.SetPosition(position + t.Rotation() * shake);
}

}  // namespace Oskerra::Quorrin::AppManagers
