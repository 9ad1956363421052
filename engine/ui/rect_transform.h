#pragma once
// The placement of a UI element: a rectangle positioned relative to its parent's rectangle by
// anchors (fractions of the parent rectangle), a pivot (fraction of its own rectangle) and offsets.
// Position x and y of the underlying Transform are derived from that layout each time it is
// computed; moving the Transform directly (SetLocalPosition, SetPosition, SetParent keeping the world
// placement) is honoured by changing the anchored position so the element lands where it was put.
// Rotation, scale and the local z come from Transform unchanged.

#include <array>

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace Engine {

class RectTransform : public Transform {
    ENGINE_REFLECTED(RectTransform)
public:
    /// Lower-left anchor as a fraction (0..1) of the parent rectangle.
    Vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vec2 v) { _anchorMin = v; }
    /// Upper-right anchor as a fraction (0..1) of the parent rectangle.
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vec2 v) { _anchorMax = v; }
    /// The point the element rotates and scales about, as a fraction of its own rectangle.
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 v) { _pivot = v; }
    /// Pivot position relative to the anchor reference point, in parent units.
    Vec2 AnchoredPosition();
    void SetAnchoredPosition(Vec2 v);
    /// Size minus the distance between the anchors (equals the size when both anchors coincide).
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 v) { _sizeDelta = v; }
    /// Lower-left corner relative to the lower-left anchor.
    Vec2 OffsetMin();
    void SetOffsetMin(Vec2 v);
    /// Upper-right corner relative to the upper-right anchor.
    Vec2 OffsetMax();
    void SetOffsetMax(Vec2 v);
    /// Anchors (0,0)-(1,1), zero offsets: the element covers its parent.
    void FillParent();
    /// Sets the size along one axis (0 = x, 1 = y) keeping the anchors; other axes throw.
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// The rectangle in local space: its origin is the pivot.
    Rect GetRect();
    /// World corners in the order bottom-left, top-left, top-right, bottom-right. On a screen-space
    /// canvas world units are screen pixels.
    std::array<Vec3, 4> WorldCorners();
    /// Axis-aligned screen rectangle in pixels (origin bottom-left). For world-space canvases the
    /// corners are projected with the canvas's event camera (the main camera when none is set); an
    /// element under no canvas, or a world canvas without any camera, reports its world corners' x/y.
    Rect ScreenRect();

    /// Layout from the parent rectangle (null: no rectangle parent, a zero rectangle at the origin).
    /// Writes the derived local position and caches the local rectangle. Used by the canvas pass.
    void ApplyLayout(const Rect* parentRect);
    /// The local rectangle of the last layout (no recomputation).
    const Rect& CachedRect() const { return _rect; }
    /// Recomputes this element and its rectangle ancestors, top-down.
    void RefreshLayout();

private:
    void Reconcile(const Rect* parentRect);
    Vec2 ReferencePoint(const Rect* parentRect) const;

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _anchoredPosition;
    Vec2 _sizeDelta{100, 100};
    Vec2 _pivot{0.5f, 0.5f};
    // The local x/y the last layout wrote. A different current value means the Transform was moved
    // directly. Serialized so that clones keep the relation between the two.
    Vec2 _layoutPosition;
    Rect _rect;
};

}  // namespace Engine
