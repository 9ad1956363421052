#pragma once
// Transitions that split a screen: a top part slides in from above and a bottom part from below
// while an optional background fades; the variant with a fading centre also fades and scales a
// centre part. Durations are limited at set-up to the ranges the content may use (movement 0.01 to
// 3 s, fade 0.01 to 0.2 s, delays 0 to 3 s).

#include "engine/core/math.h"
#include "engine/tween/easing.h"
#include "engine/ui/fwd.h"
#include "game/legacy_ui/ui_view_transition.h"

namespace Oskerra::Quorrin::FrameworkUI {

class UIVerticalMovementInDifferentDirections : public UIViewTransition {
    ENGINE_REFLECTED(UIVerticalMovementInDifferentDirections)
public:
    /// Limits the durations and copies the movement duration into the main duration.
    void Initialize(UIBaseView* view, std::function<void()> endShowingCallback, std::function<void()> endHidingCallback) override;
    /// Top and bottom at their hidden positions, the background (when set) at its hidden alpha.
    void InitialShowState() override;
    void Show() override;
    void Hide() override;

protected:
    /// Top, bottom and background tweens of a show (`showing`) or hide, the fade placed at `fadeAt`.
    void AddMovement(Engine::Sequence& s, bool showing, float fadeAt) const;
    bool CanAnimate() const { return _topContent && _bottomContent; }

    Engine::Handle<Engine::RectTransform> _topContent;
    Engine::Handle<Engine::RectTransform> _bottomContent;
    Engine::Handle<Engine::CanvasGroup> _background;
    float _movementDuration = 0.6f;
    float _fadeDuration = 0.2f;
    float _fadeInDelay = 0;
    float _fadeOutDelay = 0;
    Engine::Ease _movementInEase = Engine::Ease::OutBack;
    Engine::Ease _movementOutEase = Engine::Ease::OutBack;
    float _shownBackgroundAlpha = 1;
    float _hidenBackgroundAlpha = 0;
    Engine::Vec2 _topShownPosition{0, 0};
    Engine::Vec2 _topHidenPosition{0, 1200};
    Engine::Vec2 _bottomShownPosition{0, 0};
    Engine::Vec2 _bottomHidenPosition{0, -1200};
};

/// The same with a centre part that fades and scales; it does not use the fade delays.
class UIVerticalMovementInDifferentDirectionsWithFadingCenter : public UIVerticalMovementInDifferentDirections {
    ENGINE_REFLECTED(UIVerticalMovementInDifferentDirectionsWithFadingCenter)
public:
    void InitialShowState() override;
    void Show() override;
    void Hide() override;

private:
    Engine::Handle<Engine::CanvasGroup> _centerContent;
    float _shownCenterAlpha = 1;
    float _hidenCenterAlpha = 0;
    Engine::Vec3 _shownCenterScale{1, 1, 1};
    Engine::Vec3 _hidenCenterScale{0.3f, 0.3f, 0.3f};
    Engine::Ease _scaleCenterInEase = Engine::Ease::OutBack;
    Engine::Ease _scaleCenterOutEase = Engine::Ease::OutBack;
};

}  // namespace Oskerra::Quorrin::FrameworkUI
