/*
 * Builds tweens from a getter and setter pair for properties of UI components, and finds or adds
 * the canvas group that the fades need.
 */
#include "game/legacy_ui/ui_tweens.h"

#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace Oskerra::Quorrin::FrameworkUI::LegacyTweens {

Engine::Tween AnchorPos(Engine::RectTransform* rect, Engine::Vec2 to, float seconds) {
    if (!rect) throw Engine::ArgumentNullError("rect");
    Engine::Handle<Engine::RectTransform> h(rect);
    // Both lambdas test the handle on each call: once it is empty, the getter yields a zero vector
    // and the setter does nothing. No start value is passed, since the getter supplies it.
    return Engine::Tweens::To<Engine::Vec2>(
        rect, [h] { return h ? h->AnchoredPosition() : Engine::Vec2{}; }, [h](const Engine::Vec2& v) { if (h) h->SetAnchoredPosition(v); }, to,
        seconds);
}

Engine::Tween Fade(Engine::CanvasGroup* group, float to, float seconds) {
    if (!group) throw Engine::ArgumentNullError("group");
    Engine::Handle<Engine::CanvasGroup> h(group);
    return Engine::Tweens::To<float>(
        group, [h] { return h ? h->Alpha() : 0.0f; }, [h](const float& a) { if (h) h->SetAlpha(a); }, to, seconds);
}

Engine::CanvasGroup* GroupOn(Engine::RectTransform* rect) {
    if (!rect) return nullptr;
    Engine::SceneObject& o = rect->GetSceneObject();
    // Reusing an existing group means that repeated calls for one rectangle do not stack up
    // components.
    if (auto* group = o.GetComponent<Engine::CanvasGroup>()) return group;
    return o.AddComponent<Engine::CanvasGroup>();
}

}  // namespace Oskerra::Quorrin::FrameworkUI::LegacyTweens
