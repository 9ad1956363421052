#pragma once
// Small helpers of the screens: template references may be left unset, and a missing piece is then
// simply not shown or not updated.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace Oskerra::Quorrin::UI::Screens {

inline void SetActive(const Engine::Handle<Engine::SceneObject>& o, bool active) {
    if (o) o->SetActive(active);
}
template <class C>
    requires std::is_base_of_v<Engine::Component, C>
void SetActive(const Engine::Handle<C>& c, bool active) {
    if (c) c->GetSceneObject().SetActive(active);
}
inline bool ActiveInHierarchy(const Engine::Handle<Engine::SceneObject>& o) { return o && o->ActiveInHierarchy(); }

}  // namespace Oskerra::Quorrin::UI::Screens
