#pragma once
// One pass over a canvas tree: lays out every active RectTransform top-down from its parent's
// rectangle, combines canvas groups, and lists the enabled graphics in draw order (depth-first,
// earlier siblings first). Raycasting and drawing both start from this list.

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/canvas_group.h"

namespace Engine {

class Canvas;
class Graphic;
class RectTransform;

/// A graphic as the last walk found it; valid until the tree changes.
struct UiElement {
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
    Mat4 toWorld;     ///< element local space to canvas world space (pixels for screen canvases)
    Rect local;       ///< the element's local rectangle
    GroupState group; ///< combined canvas groups above and on the element
};

/// Appends the graphics of an active, enabled root canvas to `out`.
void WalkCanvas(Canvas& canvas, std::vector<UiElement>& out);

/// True when a walk of the canvas would find no graphic for certain: no enabled graphic on its own
/// object and no active child. A few checks instead of a walk, for the many world canvases (one
/// over each unit) that show nothing most of the time.
bool ShowsNothing(const Canvas& canvas);

}  // namespace Engine
