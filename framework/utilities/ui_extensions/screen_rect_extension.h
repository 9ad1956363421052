#pragma once
// Overlap tests between UI rectangles, from their world corners.

#include "engine/core/math.h"
#include "engine/ui/fwd.h"

namespace Trevalo::Core::Extensions {

struct ScreenRectExtension {
    /// Each rectangle placed at its bottom-left world corner with its local (unscaled) width and
    /// height; true when they overlap (touching edges do not). Null throws ArgumentNullError.
    static bool CheckOverlap(Engine::RectTransform* source, Engine::RectTransform* target);
    /// A 1 x 1 rectangle at `source`'s world position against `target` placed as above.
    static bool CheckCenterOverlap(Engine::RectTransform* source, Engine::RectTransform* target);
    /// Corner at the bottom-left world corner; size = (top-right - bottom-left) scaled per axis.
    static Engine::Rect GetWorldRect(Engine::RectTransform* rt, Engine::Vec2 scale);
};

}  // namespace Trevalo::Core::Extensions
