/*
 * Flattens the object tree of one canvas into a list of graphics, each with its matrix, rectangle
 * and group state. WalkCanvas works out what the root inherits from above, then Visit recurses and
 * passes rectangle, matrix and state down as arguments, so one sibling's values never reach
 * another. ShowsNothing only checks whether that recursion could find anything.
 */
#include "engine/ui/canvas_walk.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine {
namespace {

GroupState Combine(const SceneObject& o, GroupState s) {
    for (auto& c : o.Components()) {
        auto* g = dynamic_cast<CanvasGroup*>(c.get());
        if (!g || !g->Enabled() || g->IsDestroyRequested()) continue;
        // Drops everything gathered so far, including groups earlier in this object's own
        // component list, before this group's values apply.
        if (g->IgnoreParentGroups()) s = GroupState{};
        s = s.Then(g->Alpha(), g->Interactable(), g->BlocksRaycasts());
    }
    return s;
}

void Visit(SceneObject& o, const Rect* parentRect, const Mat4& parentWorld, GroupState state, std::vector<UiElement>& out) {
    // Returning here cuts off the whole subtree: nothing below is laid out or listed.
    if (!o.ActiveSelf() || o.IsDestroyRequested()) return;
    Transform& t = o.GetTransform();
    auto* rt = dynamic_cast<RectTransform*>(&t);
    // Runs before the placement and rectangle are read below, and before the children are laid out
    // against that rectangle.
    if (rt) rt->ApplyLayout(parentRect);
    const Mat4 world = parentWorld * Mat4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    state = Combine(o, state);
    if (rt)
        for (auto& c : o.Components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled())
                out.push_back({g, rt, world, rt->CachedRect(), state});
    // A plain Transform passes null, so a RectTransform directly beneath it is laid out without a
    // parent rectangle.
    const Rect* childParent = rt ? &rt->CachedRect() : nullptr;
    for (auto& child : o.ChildObjects()) Visit(*child, childParent, world, state, out);
}

}  // namespace

bool ShowsNothing(const Canvas& canvas) {
    const SceneObject& root = canvas.GetSceneObject();
    for (const auto& child : root.ChildObjects())
        if (child->ActiveSelf() && !child->IsDestroyRequested()) return false;
    for (const auto& c : root.Components())
        if (const auto* g = Detail::ComponentCast<Graphic>(c.get()); g && g->Enabled() && !g->IsDestroyRequested()) return false;
    return true;
}

void WalkCanvas(Canvas& canvas, std::vector<UiElement>& out) {
    SceneObject& root = canvas.GetSceneObject();
    // The root's own placement comes from its canvas (screen) or its parents (world).
    RectTransform& rt = canvas.Rect();
    rt.RefreshLayout();
    Transform* parent = rt.Parent();
    const Mat4 parentWorld = parent ? parent->LocalToWorld() : Mat4{};
    auto* parentRect = dynamic_cast<RectTransform*>(parent);
    const GroupState above = root.Parent() ? CanvasGroup::StateFor(*root.Parent()) : GroupState{};
    Visit(root, parentRect ? &parentRect->CachedRect() : nullptr, parentWorld, above, out);
}

}  // namespace Engine
