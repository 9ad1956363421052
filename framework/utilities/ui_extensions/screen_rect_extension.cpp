/*
 * Places UI rectangles by their world corners so that they can be compared. Both tests pass their
 * arguments through one check that throws for a missing transform, and give the target its local
 * size.
 */
#include "framework/utilities/ui_extensions/screen_rect_extension.h"

#include "engine/core/errors.h"
#include "engine/ui/rect_transform.h"

namespace Trevalo::Core::Extensions {
namespace {

Engine::RectTransform& Checked(Engine::RectTransform* rt, const char* name) {
    if (!rt || !Engine::Object::Resolve(rt->Id())) throw Engine::ArgumentNullError(name);
    return *rt;
}

// A rectangle 100 wide under a world scale of 2 covers 200 world units but is tested as 100.
Engine::Rect AtWorldCornerWithLocalSize(Engine::RectTransform& rt) {
    const Engine::Vec3 bottomLeft = rt.WorldCorners()[0];
    const Engine::Rect local = rt.GetRect();
    return {bottomLeft.x, bottomLeft.y, local.width, local.height};
}

}  // namespace

bool ScreenRectExtension::CheckOverlap(Engine::RectTransform* source, Engine::RectTransform* target) {
    const Engine::Rect a = AtWorldCornerWithLocalSize(Checked(source, "source"));
    return a.Overlaps(AtWorldCornerWithLocalSize(Checked(target, "target")));
}

bool ScreenRectExtension::CheckCenterOverlap(Engine::RectTransform* source, Engine::RectTransform* target) {
    const Engine::Vec3 p = Checked(source, "source").Position();
    const Engine::Rect centre{p.x, p.y, 1, 1};
    return centre.Overlaps(AtWorldCornerWithLocalSize(Checked(target, "target")));
}

Engine::Rect ScreenRectExtension::GetWorldRect(Engine::RectTransform* rt, Engine::Vec2 scale) {
    const auto corners = Checked(rt, "rt").WorldCorners();
    // Corners (10, 20) and (110, 70) with a scale of (2, 1) give x 10, y 20, width 200, height 50.
    return {corners[0].x, corners[0].y, (corners[2].x - corners[0].x) * scale.x,
            (corners[2].y - corners[0].y) * scale.y};
}

}  // namespace Trevalo::Core::Extensions
