#pragma once
// Opacity and input switches for a whole subtree. Nested groups combine: alphas multiply, the
// interactable and blocks-raycasts flags are true only when every group above says so (up to a
// group that ignores its parents). A disabled group has no effect.

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace Engine {

class SceneObject;

/// The combined effect of every group above an element.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Combines a group below (`inner`) with this state.
    GroupState Then(float innerAlpha, bool innerInteractable, bool innerBlocks) const {
        return {alpha * innerAlpha, interactable && innerInteractable, blocksRaycasts && innerBlocks};
    }
};

class CanvasGroup : public Behaviour {
    ENGINE_REFLECTED(CanvasGroup)
public:
    /// 0..1 (clamped).
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    /// False: widgets below ignore pointer input but still block it.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    /// False: pointer input passes through the elements below.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }
    /// True: the groups above this one are not combined with it.
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { _ignoreParentGroups = v; }

    /// The combined state of the enabled groups on `object` and its ancestors.
    static GroupState StateFor(const SceneObject& object);

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace Engine
