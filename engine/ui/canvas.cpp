/*
 * Fits a screen-space root canvas to the screen, computes its scale and tells root canvases from
 * nested ones. Enabling or disabling a canvas changes a shared version number, which makes the
 * cached root answers stale, and adds the canvas to or removes it from the event system.
 * DriveRootRect depends on both the root test and the scale factor.
 */
#include "engine/ui/canvas.h"

#include "engine/core/main_loop.h"
#include "engine/core/scene_object.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_renderer.h"

namespace Engine {

ENGINE_ENUM(CanvasRenderMode) {
    ReflectEnum<CanvasRenderMode>({{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                                   {"WorldSpace", CanvasRenderMode::WorldSpace}},
                                  "Engine.UI.CanvasRenderMode");
}

ENGINE_REFLECT(Canvas, "Engine.UI.Canvas") {
    r.Base<Behaviour>()
        .Field("renderMode", &Canvas::_renderMode)
        .Field("sortOrder", &Canvas::_sortOrder)
        .Field("eventCamera", &Canvas::_eventCamera);
}

Camera* Canvas::EventCamera() const { return _eventCamera.Get(); }
void Canvas::SetEventCamera(Camera* camera) { _eventCamera = camera; }

float Canvas::ScaleFactor() const {
    if (_renderMode == CanvasRenderMode::WorldSpace) return 1;
    // The first enabled scaler on the object decides; disabled ones are passed over.
    for (auto* s : GetSceneObject().GetComponents<CanvasScaler>())
        if (s->Enabled()) return s->ScaleFactor();
    return 1;
}

namespace {
std::uint64_t gEnabledCanvasesVersion = 1;  // changes whenever a canvas is enabled or disabled
}  // namespace

bool Canvas::IsRootCanvas() const {
    const bool active = IsActiveAndEnabled();
    // The cached answer holds only while both versions match. The canvas version starts at 1 and
    // the stored one at 0, so the first call always walks the ancestors. Inactive canvases neither
    // use nor fill the cache.
    if (active && _rootKnownAtHierarchy == Transform::HierarchyVersion() && _rootKnownAtCanvases == gEnabledCanvasesVersion) return _rootKnown;
    bool root = true;
    for (SceneObject* o = GetSceneObject().Parent(); o && root; o = o->Parent())
        for (auto* c : o->GetComponents<Canvas>())
            if (c->Enabled()) root = false;
    if (active) {
        _rootKnown = root;
        _rootKnownAtHierarchy = Transform::HierarchyVersion();
        _rootKnownAtCanvases = gEnabledCanvasesVersion;
    }
    return root;
}

RectTransform& Canvas::Rect() const {
    if (auto* rt = dynamic_cast<RectTransform*>(&GetTransform())) return *rt;
    return *GetSceneObject().AddComponent<RectTransform>();
}

void Canvas::DriveRootRect() const {
    if (_renderMode != CanvasRenderMode::ScreenSpaceOverlay || !IsRootCanvas()) return;
    RectTransform& rt = Rect();
    const float s = ScaleFactor();
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0.5f, 0.5f});
    // Size and scale cancel out: on a 2160x3840 screen with a factor of 2 the rect is 1080x1920
    // units, scaled by 2 back to full pixels.
    rt.SetSizeDelta({w / s, h / s});
    rt.SetLocalScale({s, s, 1});
    rt.SetLocalRotation(Quat::Identity());
    const Vec3 lp = rt.LocalPosition();
    // With the pivot in the middle, half the screen size puts the bottom-left corner at the
    // origin; z is kept as it was.
    rt.SetLocalPosition({w * 0.5f, h * 0.5f, lp.z});
    rt.ApplyLayout(nullptr);
}

void Canvas::WhenEnabled() {
    ++gEnabledCanvasesVersion;
    // Called for its side effect of adding a RectTransform when the object has none.
    Rect();
    auto& rt = Runtime::Current();
    rt.Service<EventSystem>().AddCanvas(this);
    // The results are unused; asking for the services makes sure they exist once a canvas is
    // enabled.
    rt.Service<UiRenderer>();
    rt.Service<FocusNavigator>();
}

void Canvas::WhenDisabled() {
    ++gEnabledCanvasesVersion;
    // There may be no event system to unregister from, hence the null check.
    if (auto* es = Runtime::Current().FindService<EventSystem>()) es->RemoveCanvas(this);
}

}  // namespace Engine
