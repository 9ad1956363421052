/*
 * Readies a new reward image for the pool, leaving it invisible and deaf to input until a launch
 * raises its alpha.
 */
#include "game/screens/ui_reward_fx.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace Oskerra::Quorrin {

ENGINE_REFLECT(UIRewardFX, "Oskerra.Quorrin.UIRewardFX") {}

void UIRewardFX::Init() {
    Engine::CanvasGroup* group = GetComponent<Engine::CanvasGroup>();
    if (!group) group = GetSceneObject().AddComponent<Engine::CanvasGroup>();
    canvasGroup = group;
    group->SetAlpha(0);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    rectTransform = GetComponent<Engine::RectTransform>();
    // Only logged: the canvas group is already set by then.
    if (!rectTransform) LogError("RewardFX object should have RectTransform component");
}

}  // namespace Oskerra::Quorrin
