/*
 * Scales the panel's content while fading a canvas group over the same _duration. The group comes
 * from the object this transition sits on, whereas the scaled rectangle comes from the view.
 * Initialize has to run before Show or Hide, because without a group or a rectangle they drop to
 * the base versions and nothing is animated.
 */
#include "game/legacy_ui/ui_panel_simple_scaling.h"

#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/legacy_ui/ui_base_view.h"
#include "game/legacy_ui/ui_panel_simple_moving.h"
#include "game/legacy_ui/ui_tweens.h"

namespace Oskerra::Quorrin::FrameworkUI {

ENGINE_REFLECT(UIPanelSimpleScaling, "Oskerra.Quorrin.FrameworkUI.UIPanelSimpleScaling") {
    r.Base<UIViewTransition>()
        .Field("shownScale", &UIPanelSimpleScaling::_shownScale)
        .Field("showEase", &UIPanelSimpleScaling::_showEase)
        .Field("hiddenScale", &UIPanelSimpleScaling::_hiddenScale)
        .Field("hideEase", &UIPanelSimpleScaling::_hideEase);
}

void UIPanelSimpleScaling::Initialize(UIBaseView* view, std::function<void()> endShowingCallback, std::function<void()> endHidingCallback) {
    _cgContent = GetComponent<Engine::CanvasGroup>();
    if (!_cgContent) _cgContent = GetSceneObject().AddComponent<Engine::CanvasGroup>();
    UIViewTransition::Initialize(view, std::move(endShowingCallback), std::move(endHidingCallback));
}

Engine::RectTransform* UIPanelSimpleScaling::ContentRect() const { return PanelContentOf(View()); }

void UIPanelSimpleScaling::InitialShowState() {
    // PlayShow calls this as well, so each new show restarts from the hidden scale, 0.3 by
    // default.
    if (Engine::RectTransform* content = ContentRect()) content->SetLocalScale(_hiddenScale);
}

void UIPanelSimpleScaling::Show() {
    if (!ContentRect() || !_cgContent) return UIViewTransition::Show();
    PlayShow([this](Engine::Sequence& s) {
        s.Insert(0, LegacyTweens::Fade(_cgContent.Get(), 1, _duration).SetEase(Engine::Ease::Linear));
        // OutBack overshoots, so with the default ease the scale passes 1 briefly before settling,
        // while the alpha above climbs linearly.
        s.Insert(0, Engine::Tweens::ScaleLocal(ContentRect(), _shownScale, _duration).SetEase(_showEase));
    });
}

void UIPanelSimpleScaling::Hide() {
    if (!ContentRect() || !_cgContent) return UIViewTransition::Hide();
    PlayHide([this](Engine::Sequence& s) {
        // PlayHide does not reset the state first, so fade and shrink start from whatever values
        // an interrupted show left behind.
        s.Insert(0, LegacyTweens::Fade(_cgContent.Get(), 0, _duration).SetEase(Engine::Ease::Linear));
        s.Insert(0, Engine::Tweens::ScaleLocal(ContentRect(), _hiddenScale, _duration).SetEase(_hideEase));
    });
}

}  // namespace Oskerra::Quorrin::FrameworkUI
