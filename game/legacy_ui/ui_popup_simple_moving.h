#pragma once
// The pop-up transition that slides the content between two anchored positions while the content
// fades in and the background dims; the hide slides it back, fading the content out late.

#include "engine/core/math.h"
#include "engine/tween/easing.h"
#include "engine/ui/fwd.h"
#include "game/legacy_ui/ui_view_transition.h"

namespace Oskerra::Quorrin::FrameworkUI {

class UIPopupSimpleMoving : public UIViewTransition {
    ENGINE_REFLECTED(UIPopupSimpleMoving)
public:
    /// Takes (adding when missing) the canvas groups of the pop-up's Background and Content.
    void Initialize(UIBaseView* view, std::function<void()> endShowingCallback, std::function<void()> endHidingCallback) override;
    void InitialShowState() override;
    /// Without a pop-up view with Background and Content, shows and hides at once.
    void Show() override;
    void Hide() override;

private:
    Engine::RectTransform* ContentRect() const;
    bool CanAnimate() const;

    Engine::Vec2 _shownAnchoredPosition{0, 1200};
    Engine::Ease _showPopupEase = Engine::Ease::OutBack;
    Engine::Vec2 _hidenAnchoredPosition{0, 0};
    Engine::Ease _hidePopupEase = Engine::Ease::OutBack;
    float _initialBackgroundAlpha = 0;
    float _endBackgroundAlpha = 0.6f;
    Engine::Handle<Engine::CanvasGroup> _cgBackground;
    Engine::Handle<Engine::CanvasGroup> _cgContent;
};

}  // namespace Oskerra::Quorrin::FrameworkUI
