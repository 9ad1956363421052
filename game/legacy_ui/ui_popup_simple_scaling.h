#pragma once
// The pop-up transition that scales the content up from a small size while the content fades in
// and the background dims; the hide shrinks it back, fading the content out in its second half.

#include "engine/core/math.h"
#include "engine/tween/easing.h"
#include "engine/ui/fwd.h"
#include "game/legacy_ui/ui_view_transition.h"

namespace Velmok::FrameworkUI {

class UIPopupSimpleScaling : public Oskerra::Quorrin::FrameworkUI::UIViewTransition {
    ENGINE_REFLECTED(UIPopupSimpleScaling)
public:
    /// Takes (adding when missing) the canvas groups of the pop-up's Background and Content.
    void Initialize(Oskerra::Quorrin::FrameworkUI::UIBaseView* view, std::function<void()> endShowingCallback,
                    std::function<void()> endHidingCallback) override;
    void InitialShowState() override;
    /// Without a pop-up view with Background and Content, shows and hides at once.
    void Show() override;
    void Hide() override;

    Engine::CanvasGroup* BackgroundGroup() const;
    Engine::CanvasGroup* ContentGroup() const;

private:
    Engine::RectTransform* ContentRect() const;
    bool CanAnimate() const;

    Engine::Vec3 _shownScale{1, 1, 1};
    Engine::Ease _showPopupEase = Engine::Ease::OutBack;
    Engine::Vec3 _hiddenScale{0.3f, 0.3f, 0.3f};
    Engine::Ease _hidePopupEase = Engine::Ease::OutBack;
    float _initialBackgroundAlpha = 0;
    float _endBackgroundAlpha = 0.6f;
    Engine::Handle<Engine::CanvasGroup> _cgBackground;
    Engine::Handle<Engine::CanvasGroup> _cgContent;
};

}  // namespace Velmok::FrameworkUI
