/*
 * Slides a pop-up's content while fading two canvas groups, one on the content and one on the
 * background. Initialize collects the groups from the pop-up view, CanAnimate checks that they and
 * the content exist, and Show and Hide each give PlayShow or PlayHide three tweens to run in one
 * sequence. The content fade has fixed times, whereas the slide and the background fade follow
 * _duration.
 */
#include "game/legacy_ui/ui_popup_simple_moving.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/legacy_ui/ui_base_view.h"
#include "game/legacy_ui/ui_tweens.h"

namespace Oskerra::Quorrin::FrameworkUI {

ENGINE_REFLECT(UIPopupSimpleMoving, "Oskerra.Quorrin.FrameworkUI.UIPopupSimpleMoving") {
    r.Base<UIViewTransition>()
        .Field("shownAnchoredPosition", &UIPopupSimpleMoving::_shownAnchoredPosition)
        .Field("showPopupEase", &UIPopupSimpleMoving::_showPopupEase)
        .Field("hidenAnchoredPosition", &UIPopupSimpleMoving::_hidenAnchoredPosition)
        .Field("hidePopupEase", &UIPopupSimpleMoving::_hidePopupEase)
        .Field("initialBackgroundAlpha", &UIPopupSimpleMoving::_initialBackgroundAlpha)
        .Field("endBackgroundAlpha", &UIPopupSimpleMoving::_endBackgroundAlpha);
}

void UIPopupSimpleMoving::Initialize(UIBaseView* view, std::function<void()> endShowingCallback, std::function<void()> endHidingCallback) {
    // For a view that is not a pop-up both groups stay unset, so CanAnimate is false and showing
    // or hiding completes without animation.
    if (auto* popup = dynamic_cast<UIPopupView*>(view)) {
        _cgBackground = LegacyTweens::GroupOn(popup->Background());
        _cgContent = LegacyTweens::GroupOn(popup->Content());
    }
    UIViewTransition::Initialize(view, std::move(endShowingCallback), std::move(endHidingCallback));
}

Engine::RectTransform* UIPopupSimpleMoving::ContentRect() const {
    auto* popup = dynamic_cast<UIPopupView*>(View());
    return popup ? popup->Content() : nullptr;
}

// The tween helpers throw on null, so this check has to pass before any of them is built.
bool UIPopupSimpleMoving::CanAnimate() const { return ContentRect() && _cgBackground && _cgContent; }

void UIPopupSimpleMoving::InitialShowState() {
    if (!CanAnimate()) return;
    // By default the content starts at y 0 and is shown at y 1200.
    ContentRect()->SetAnchoredPosition(_hidenAnchoredPosition);
    _cgContent->SetAlpha(0);
    _cgBackground->SetAlpha(_initialBackgroundAlpha);
}

void UIPopupSimpleMoving::Show() {
    if (!CanAnimate()) return UIViewTransition::Show();
    PlayShow([this](Engine::Sequence& s) {
        // The content is opaque after 0.2 s, however long the slide takes.
        s.Insert(0, LegacyTweens::Fade(_cgContent.Get(), 1, 0.2f).SetEase(Engine::Ease::Linear));
        s.Insert(0, LegacyTweens::AnchorPos(ContentRect(), _shownAnchoredPosition, _duration).SetEase(_showPopupEase));
        s.Insert(0, LegacyTweens::Fade(_cgBackground.Get(), _endBackgroundAlpha, _duration));
    });
}

void UIPopupSimpleMoving::Hide() {
    if (!CanAnimate()) return UIViewTransition::Hide();
    PlayHide([this](Engine::Sequence& s) {
        // Starts at 0.3 s and lasts 0.2 s, so the content stays visible for the first part of the
        // slide and is gone at 0.5 s, whatever _duration is.
        s.Insert(0.3f, LegacyTweens::Fade(_cgContent.Get(), 0, 0.2f).SetEase(Engine::Ease::Linear));
        s.Insert(0, LegacyTweens::AnchorPos(ContentRect(), _hidenAnchoredPosition, _duration).SetEase(_hidePopupEase));
        s.Insert(0, LegacyTweens::Fade(_cgBackground.Get(), _initialBackgroundAlpha, _duration));
    });
}

}  // namespace Oskerra::Quorrin::FrameworkUI
