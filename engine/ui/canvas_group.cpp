/*
 * Works out the opacity and input state of an object by walking from it up to the root and
 * combining the enabled groups met on the way.
 */
#include "engine/ui/canvas_group.h"

#include <vector>

#include "engine/core/scene_object.h"

namespace Engine {

ENGINE_REFLECT(CanvasGroup, "Engine.UI.CanvasGroup") {
    r.Base<Behaviour>()
        .Field("alpha", &CanvasGroup::_alpha)
        .Field("interactable", &CanvasGroup::_interactable)
        .Field("blocksRaycasts", &CanvasGroup::_blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float alpha) { _alpha = Clamp01(alpha); }

GroupState CanvasGroup::StateFor(const SceneObject& object) {
    GroupState s;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            s = s.Then(g->_alpha, g->_interactable, g->_blocksRaycasts);
            // Takes effect after this object, so its other groups still count. Two groups with
            // alpha 0.5 give 0.25.
            stop = stop || g->_ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

}  // namespace Engine
