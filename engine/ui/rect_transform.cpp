/*
 * Derives a UI element's local position and rectangle from its anchors, pivot, offsets and parent
 * rectangle. Layout must run from the top down, because each element reads its parent's cached
 * rectangle; RefreshLayout ensures this for one element by laying out its chain of rectangle
 * ancestors first. The getters and setters that depend on position refresh before they read or
 * write, while the plain anchor, pivot and size setters only store values for the next layout. A
 * Transform moved directly is noticed by comparing its position with the one the last layout
 * wrote.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace Engine {

ENGINE_REFLECT(RectTransform, "Engine.UI.RectTransform") {
    r.Base<Transform>()
        .Field("anchorMin", &RectTransform::_anchorMin)
        .Field("anchorMax", &RectTransform::_anchorMax)
        .Field("anchoredPosition", &RectTransform::_anchoredPosition)
        .Field("sizeDelta", &RectTransform::_sizeDelta)
        .Field("pivot", &RectTransform::_pivot)
        .Field("layoutPosition", &RectTransform::_layoutPosition);
}

namespace {
// Returns the parent's cached rectangle, which is current only if the parent has been laid out
// already; null for no parent or a plain one.
const Rect* ParentRectOf(const Transform& t) {
    auto* p = dynamic_cast<const RectTransform*>(t.Parent());
    return p ? &p->CachedRect() : nullptr;
}
}  // namespace

// The pivot's fraction of the way between the two anchors. For a parent spanning x -100 to 100,
// anchors 0 and 1 and pivot 0.25 give -100 + 200 * 0.25 = -50.
Vec2 RectTransform::ReferencePoint(const Rect* parentRect) const {
    const Rect p = parentRect ? *parentRect : Rect{};
    const Vec2 amin{p.x + _anchorMin.x * p.width, p.y + _anchorMin.y * p.height};
    const Vec2 amax{p.x + _anchorMax.x * p.width, p.y + _anchorMax.y * p.height};
    return {amin.x + (amax.x - amin.x) * _pivot.x, amin.y + (amax.y - amin.y) * _pivot.y};
}

void RectTransform::Reconcile(const Rect* parentRect) {
    // Exact comparison works because ApplyLayout writes the same value to both; any difference
    // comes from another write.
    if (_localPosition.x == _layoutPosition.x && _localPosition.y == _layoutPosition.y) return;
    // Someone placed the Transform directly: keep that placement.
    const Vec2 ref = ReferencePoint(parentRect);
    _anchoredPosition = {_localPosition.x - ref.x, _localPosition.y - ref.y};
}

void RectTransform::ApplyLayout(const Rect* parentRect) {
    Reconcile(parentRect);
    const Rect p = parentRect ? *parentRect : Rect{};
    // For anchors 0 and 1 in a parent 200 wide, a size delta of -20 gives a width of 180; with
    // pivot 0.5 the local rectangle then starts at x = -90.
    const Vec2 span{(_anchorMax.x - _anchorMin.x) * p.width, (_anchorMax.y - _anchorMin.y) * p.height};
    const Vec2 size = span + _sizeDelta;
    const Vec2 pos = ReferencePoint(parentRect) + _anchoredPosition;
    _localPosition.x = pos.x;
    _localPosition.y = pos.y;
    _layoutPosition = pos;
    _rect = {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::RefreshLayout() {
    std::vector<RectTransform*> chain{this};
    for (Transform* t = Parent(); t; t = t->Parent()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt) break;
        chain.push_back(rt);
    }
    RectTransform* top = chain.back();
    // The canvas on the topmost element sets up the root rectangle before the elements below are
    // derived from it.
    if (auto* canvas = top->GetSceneObject().GetComponent<Canvas>()) canvas->DriveRootRect();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ApplyLayout(ParentRectOf(**it));
}

Vec2 RectTransform::AnchoredPosition() {
    RefreshLayout();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    // Absorbs a pending direct move first. Otherwise the Reconcile inside ApplyLayout would
    // replace the new value with the moved position.
    RefreshLayout();
    _anchoredPosition = v;
    ApplyLayout(ParentRectOf(*this));
}

Vec2 RectTransform::OffsetMin() {
    const Vec2 a = AnchoredPosition();
    return {a.x - _sizeDelta.x * _pivot.x, a.y - _sizeDelta.y * _pivot.y};
}

Vec2 RectTransform::OffsetMax() {
    const Vec2 a = AnchoredPosition();
    return {a.x + _sizeDelta.x * (1 - _pivot.x), a.y + _sizeDelta.y * (1 - _pivot.y)};
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // Moves the lower-left corner and keeps the upper-right one. At position 60, size delta 100
    // and pivot 0.5, the offsets are 10 and 110; setting the minimum to 30 gives d = 20, size
    // delta 80 and position 70, so the maximum stays 110.
    const Vec2 d = v - OffsetMin();
    _sizeDelta -= d;
    SetAnchoredPosition(_anchoredPosition + Vec2{d.x * (1 - _pivot.x), d.y * (1 - _pivot.y)});
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 d = v - OffsetMax();
    // The mirror case: the size grows by d and the position shifts by d times the pivot, which
    // holds the lower-left corner still.
    _sizeDelta += d;
    SetAnchoredPosition(_anchoredPosition + Vec2{d.x * _pivot.x, d.y * _pivot.y});
}

void RectTransform::FillParent() {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis != 0 && axis != 1) throw ArgumentOutOfRangeError("axis", "0 is x, 1 is y.");
    RefreshLayout();
    const Rect* p = ParentRectOf(*this);
    // Without a rectangle parent the span is 0 and the size delta becomes the size itself. With
    // anchors 100 apart, asking for 150 stores 50. The anchored position is kept, so the element
    // grows about its pivot.
    const float parentSize = p ? (axis == 0 ? p->width : p->height) : 0;
    const float span = axis == 0 ? (_anchorMax.x - _anchorMin.x) * parentSize : (_anchorMax.y - _anchorMin.y) * parentSize;
    (axis == 0 ? _sizeDelta.x : _sizeDelta.y) = size - span;
    ApplyLayout(p);
}

Rect RectTransform::GetRect() {
    RefreshLayout();
    return _rect;
}

std::array<Vec3, 4> RectTransform::WorldCorners() {
    RefreshLayout();
    const Mat4 m = LocalToWorld();
    const Rect r = _rect;
    return {m.MultiplyPoint({r.x, r.y, 0}), m.MultiplyPoint({r.x, r.yMax(), 0}), m.MultiplyPoint({r.xMax(), r.yMax(), 0}),
            m.MultiplyPoint({r.xMax(), r.y, 0})};
}

Rect RectTransform::ScreenRect() {
    auto corners = WorldCorners();
    Canvas* canvas = GetSceneObject().GetComponentInParent<Canvas>(true);
    // The root canvas decides the render mode, so nested canvases are skipped. Each search
    // restarts at the parent object to avoid finding the same canvas again.
    while (canvas && !canvas->IsRootCanvas()) {
        SceneObject* up = canvas->GetSceneObject().Parent();
        canvas = up ? up->GetComponentInParent<Canvas>(true) : nullptr;
    }
    if (canvas && canvas->RenderMode() == CanvasRenderMode::WorldSpace) {
        Camera* cam = canvas->EventCamera();
        if (!cam) cam = Camera::Main();
        if (cam)
            for (auto& c : corners) c = cam->WorldToScreenPoint(c);
    }
    // Rotation or projection can put any corner outermost, hence the minimum and maximum over all
    // four.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (auto& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace Engine
