/*
 * Slides a panel's content between two anchored positions by handing a single position tween to
 * PlayShow or PlayHide in the base class. The rectangle is looked up through the view on each call
 * and is never cached here. When there is no rectangle, the base Show or Hide runs instead, which
 * plays nothing and goes straight to the end callback.
 */
#include "game/legacy_ui/ui_panel_simple_moving.h"

#include "engine/ui/rect_transform.h"
#include "game/legacy_ui/ui_base_view.h"
#include "game/legacy_ui/ui_tweens.h"

namespace Oskerra::Quorrin::FrameworkUI {

ENGINE_REFLECT(UIPanelSimpleMoving, "Oskerra.Quorrin.FrameworkUI.UIPanelSimpleMoving") {
    r.Base<UIViewTransition>()
        .Field("shownAnchoredPosition", &UIPanelSimpleMoving::_shownAnchoredPosition)
        .Field("showPanelEase", &UIPanelSimpleMoving::_showPanelEase)
        .Field("hidenAnchoredPosition", &UIPanelSimpleMoving::_hidenAnchoredPosition)
        .Field("hidePanelEase", &UIPanelSimpleMoving::_hidePanelEase);
}

Engine::RectTransform* PanelContentOf(const UIBaseView* view) {
    if (!view) return nullptr;
    if (auto* panel = dynamic_cast<const UIPanelView*>(view); panel && panel->Content()) return panel->Content();
    // A view whose transform is not a RectTransform gives null here, which callers treat as
    // nothing to animate.
    return dynamic_cast<Engine::RectTransform*>(&view->GetTransform());
}

Engine::RectTransform* UIPanelSimpleMoving::ContentRect() const { return PanelContentOf(View()); }

void UIPanelSimpleMoving::InitialShowState() {
    if (Engine::RectTransform* content = ContentRect()) content->SetAnchoredPosition(_hidenAnchoredPosition);
}

void UIPanelSimpleMoving::Show() {
    if (!ContentRect()) return UIViewTransition::Show();
    // PlayShow runs InitialShowState before this lambda, so with the default fields the slide goes
    // from y 2048 to y 0.
    PlayShow([this](Engine::Sequence& s) { s.Insert(0, LegacyTweens::AnchorPos(ContentRect(), _shownAnchoredPosition, _duration).SetEase(_showPanelEase)); });
}

void UIPanelSimpleMoving::Hide() {
    if (!ContentRect()) return UIViewTransition::Hide();
    PlayHide([this](Engine::Sequence& s) { s.Insert(0, LegacyTweens::AnchorPos(ContentRect(), _hidenAnchoredPosition, _duration).SetEase(_hidePanelEase)); });
}

}  // namespace Oskerra::Quorrin::FrameworkUI
