/*
 * Grows and shrinks a pop-up's content while fading the content and its background through
 * separate canvas groups. Initialize stores the groups, and PlayShow or PlayHide in the base class
 * runs the three tweens built here as one sequence. Only the scale and the background fade depend
 * on _duration; the content fade keeps fixed times.
 */
#include "game/legacy_ui/ui_popup_simple_scaling.h"

#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/legacy_ui/ui_base_view.h"
#include "game/legacy_ui/ui_tweens.h"

namespace Velmok::FrameworkUI {

namespace Kit = Oskerra::Quorrin::FrameworkUI;

ENGINE_REFLECT(UIPopupSimpleScaling, "Velmok.FrameworkUI.UIPopupSimpleScaling") {
    r.Base<Kit::UIViewTransition>()
        .Field("shownScale", &UIPopupSimpleScaling::_shownScale)
        .Field("showPopupEase", &UIPopupSimpleScaling::_showPopupEase)
        .Field("hiddenScale", &UIPopupSimpleScaling::_hiddenScale)
        .Field("hidePopupEase", &UIPopupSimpleScaling::_hidePopupEase)
        .Field("initialBackgroundAlpha", &UIPopupSimpleScaling::_initialBackgroundAlpha)
        .Field("endBackgroundAlpha", &UIPopupSimpleScaling::_endBackgroundAlpha);
}

void UIPopupSimpleScaling::Initialize(Kit::UIBaseView* view, std::function<void()> endShowingCallback, std::function<void()> endHidingCallback) {
    // Both groups are set before the base Initialize stores the view; a view of another kind
    // leaves them unset, which makes CanAnimate false.
    if (auto* popup = dynamic_cast<Kit::UIPopupView*>(view)) {
        _cgBackground = Kit::LegacyTweens::GroupOn(popup->Background());
        _cgContent = Kit::LegacyTweens::GroupOn(popup->Content());
    }
    UIViewTransition::Initialize(view, std::move(endShowingCallback), std::move(endHidingCallback));
}

Engine::RectTransform* UIPopupSimpleScaling::ContentRect() const {
    auto* popup = dynamic_cast<Kit::UIPopupView*>(View());
    return popup ? popup->Content() : nullptr;
}

// Guards the tween builders, which throw when given a null group, and the direct dereferences in
// InitialShowState.
bool UIPopupSimpleScaling::CanAnimate() const { return ContentRect() && _cgBackground && _cgContent; }

void UIPopupSimpleScaling::InitialShowState() {
    if (!CanAnimate()) return;
    // Applied at the start of each new show too, so by default the content grows from 0.3 to 1 and
    // the background alpha rises from 0 to 0.6.
    ContentRect()->SetLocalScale(_hiddenScale);
    _cgContent->SetAlpha(0);
    _cgBackground->SetAlpha(_initialBackgroundAlpha);
}

void UIPopupSimpleScaling::Show() {
    if (!CanAnimate()) return UIViewTransition::Show();
    PlayShow([this](Engine::Sequence& s) {
        s.Insert(0, Kit::LegacyTweens::Fade(_cgContent.Get(), 1, 0.2f).SetEase(Engine::Ease::Linear));
        s.Insert(0, Engine::Tweens::ScaleLocal(ContentRect(), _shownScale, _duration).SetEase(_showPopupEase));
        // No ease is set here, so the background follows the tween module's default, unlike the
        // two tweens above.
        s.Insert(0, Kit::LegacyTweens::Fade(_cgBackground.Get(), _endBackgroundAlpha, _duration));
    });
}

void UIPopupSimpleScaling::Hide() {
    if (!CanAnimate()) return UIViewTransition::Hide();
    PlayHide([this](Engine::Sequence& s) {
        // The fade covers 0.3 s to 0.5 s. With a _duration below 0.5 s it outlasts the shrink, and
        // the end callback waits for it because it belongs to the same sequence.
        s.Insert(0.3f, Kit::LegacyTweens::Fade(_cgContent.Get(), 0, 0.2f).SetEase(Engine::Ease::Linear));
        s.Insert(0, Engine::Tweens::ScaleLocal(ContentRect(), _hiddenScale, _duration).SetEase(_hidePopupEase));
        s.Insert(0, Kit::LegacyTweens::Fade(_cgBackground.Get(), _initialBackgroundAlpha, _duration));
    });
}

// Null until Initialize has been given a pop-up view with the matching rectangle; the same holds
// for ContentGroup.
Engine::CanvasGroup* UIPopupSimpleScaling::BackgroundGroup() const { return _cgBackground.Get(); }
Engine::CanvasGroup* UIPopupSimpleScaling::ContentGroup() const { return _cgContent.Get(); }

}  // namespace Velmok::FrameworkUI
