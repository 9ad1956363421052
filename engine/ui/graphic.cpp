/*
 * Supplies what drawable elements share: their registered colour and raycast flag, a rectangle hit
 * test, and a RectTransform added at creation if the object lacks one.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

ENGINE_REFLECT(Graphic, "Engine.UI.Graphic") {
    r.Base<Behaviour>().Field("color", &Graphic::_color).Field("raycastTarget", &Graphic::_raycastTarget).Abstract();
}

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

// Sorting the edges first lets a rectangle with negative width or height still be hit.
bool Graphic::HitTest(Vec2 local, const Rect& rect) const {
    const float x0 = std::fmin(rect.x, rect.xMax()), x1 = std::fmax(rect.x, rect.xMax());
    const float y0 = std::fmin(rect.y, rect.yMax()), y1 = std::fmax(rect.y, rect.yMax());
    return local.x >= x0 && local.x <= x1 && local.y >= y0 && local.y <= y1;
}

void Graphic::WhenCreated() {
    if (!GetRectTransform()) GetSceneObject().AddComponent<RectTransform>();
}

}  // namespace Engine
