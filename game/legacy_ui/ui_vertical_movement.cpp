/*
 * Moves a top and a bottom part in opposite directions and fades an optional background, with a
 * derived variant that adds an optional centre part. Initialize limits the timing fields before
 * anything plays. AddMovement builds the tweens both classes share, for either direction, and the
 * lambdas given to PlayShow and PlayHide call it and then add their own. Both moving parts are
 * required; if one is unset, the transition only fires its end callback.
 */
#include "game/legacy_ui/ui_vertical_movement.h"

#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/legacy_ui/ui_tweens.h"

namespace Oskerra::Quorrin::FrameworkUI {

using Self = UIVerticalMovementInDifferentDirections;
using Centre = UIVerticalMovementInDifferentDirectionsWithFadingCenter;

ENGINE_REFLECT(UIVerticalMovementInDifferentDirections, "Oskerra.Quorrin.FrameworkUI.UIVerticalMovementInDifferentDirections") {
    r.Base<UIViewTransition>()
        .Field("topContent", &Self::_topContent)
        .Field("bottomContent", &Self::_bottomContent)
        .Field("background", &Self::_background)
        .Field("movementDuration", &Self::_movementDuration)
        .Field("fadeDuration", &Self::_fadeDuration)
        .Field("fadeInDelay", &Self::_fadeInDelay)
        .Field("fadeOutDelay", &Self::_fadeOutDelay)
        .Field("movementInEase", &Self::_movementInEase)
        .Field("movementOutEase", &Self::_movementOutEase)
        .Field("shownBackgroundAlpha", &Self::_shownBackgroundAlpha)
        .Field("hidenBackgroundAlpha", &Self::_hidenBackgroundAlpha)
        .Field("topShownPosition", &Self::_topShownPosition)
        .Field("topHidenPosition", &Self::_topHidenPosition)
        .Field("bottomShownPosition", &Self::_bottomShownPosition)
        .Field("bottomHidenPosition", &Self::_bottomHidenPosition);
}

ENGINE_REFLECT(UIVerticalMovementInDifferentDirectionsWithFadingCenter,
               "Oskerra.Quorrin.FrameworkUI.UIVerticalMovementInDifferentDirectionsWithFadingCenter") {
    r.Base<UIVerticalMovementInDifferentDirections>()
        .Field("centerContent", &Centre::_centerContent)
        .Field("shownCenterAlpha", &Centre::_shownCenterAlpha)
        .Field("hidenCenterAlpha", &Centre::_hidenCenterAlpha)
        .Field("shownCenterScale", &Centre::_shownCenterScale)
        .Field("hidenCenterScale", &Centre::_hidenCenterScale)
        .Field("scaleCenterInEase", &Centre::_scaleCenterInEase)
        .Field("scaleCenterOutEase", &Centre::_scaleCenterOutEase);
}

void Self::Initialize(UIBaseView* view, std::function<void()> endShowingCallback, std::function<void()> endHidingCallback) {
    // Out-of-range content values are pulled to the nearest limit: a movement of 0 becomes 0.01 s
    // and a fade of 0.5 becomes 0.2 s. The lower limits keep both durations above zero.
    _movementDuration = Engine::Clamp(_movementDuration, 0.01f, 3);
    _fadeDuration = Engine::Clamp(_fadeDuration, 0.01f, 0.2f);
    _fadeInDelay = Engine::Clamp(_fadeInDelay, 0, 3);
    _fadeOutDelay = Engine::Clamp(_fadeOutDelay, 0, 3);
    // Has to follow the clamp so that _duration receives the limited value. It also replaces
    // whatever was loaded into the base class's duration field.
    _duration = _movementDuration;
    UIViewTransition::Initialize(view, std::move(endShowingCallback), std::move(endHidingCallback));
}

void Self::InitialShowState() {
    // Without both parts nothing is touched, not even the background.
    if (!CanAnimate()) return;
    _topContent->SetAnchoredPosition(_topHidenPosition);
    _bottomContent->SetAnchoredPosition(_bottomHidenPosition);
    if (_background) _background->SetAlpha(_hidenBackgroundAlpha);
}

void Self::AddMovement(Engine::Sequence& s, bool showing, float fadeAt) const {
    const Engine::Ease ease = showing ? _movementInEase : _movementOutEase;
    s.Insert(0, LegacyTweens::AnchorPos(_topContent.Get(), showing ? _topShownPosition : _topHidenPosition, _movementDuration).SetEase(ease));
    s.Insert(0, LegacyTweens::AnchorPos(_bottomContent.Get(), showing ? _bottomShownPosition : _bottomHidenPosition, _movementDuration).SetEase(ease));
    // The fade may outlast the slide: with fadeAt 1 and a fade of 0.2 s it ends at 1.2 s, while a
    // 0.6 s movement is long over, and the end callback waits for the later one.
    if (_background)
        s.Insert(fadeAt, LegacyTweens::Fade(_background.Get(), showing ? _shownBackgroundAlpha : _hidenBackgroundAlpha, _fadeDuration)
                             .SetEase(Engine::Ease::Linear));
}

void Self::Show() {
    if (!CanAnimate()) return UIViewTransition::Show();
    // PlayShow calls the lambda before it returns, so capturing this for the build is enough.
    PlayShow([this](Engine::Sequence& s) { AddMovement(s, true, _fadeInDelay); });
}

void Self::Hide() {
    if (!CanAnimate()) return UIViewTransition::Hide();
    PlayHide([this](Engine::Sequence& s) { AddMovement(s, false, _fadeOutDelay); });
}

void Centre::InitialShowState() {
    // The base part places top, bottom and background; the centre is handled only when it exists
    // and the transition can animate at all. PlayShow reaches this override through the virtual
    // call.
    Self::InitialShowState();
    if (!CanAnimate() || !_centerContent) return;
    _centerContent->SetAlpha(_hidenCenterAlpha);
    _centerContent->GetTransform().SetLocalScale(_hidenCenterScale);
}

void Centre::Show() {
    // Goes to the root class on purpose of skipping the parent's Show, which would play its own
    // sequence without the centre.
    if (!CanAnimate()) return UIViewTransition::Show();
    PlayShow([this](Engine::Sequence& s) {
        AddMovement(s, true, 0);
        // The centre is optional, and leaving here still plays the movement already added to the
        // sequence.
        if (!_centerContent) return;
        // With the defaults the centre is fully faded in after 0.2 s but keeps scaling until 0.6
        // s. The fade borrows the movement ease, whereas the scale has its own.
        s.Insert(0, LegacyTweens::Fade(_centerContent.Get(), _shownCenterAlpha, _fadeDuration).SetEase(_movementInEase));
        s.Insert(0, Engine::Tweens::ScaleLocal(&_centerContent->GetTransform(), _shownCenterScale, _movementDuration).SetEase(_scaleCenterInEase));
    });
}

void Centre::Hide() {
    if (!CanAnimate()) return UIViewTransition::Hide();
    PlayHide([this](Engine::Sequence& s) {
        // The 0 puts the background fade at the start, level with the centre's fade, in place of
        // _fadeOutDelay.
        AddMovement(s, false, 0);
        if (!_centerContent) return;
        s.Insert(0, LegacyTweens::Fade(_centerContent.Get(), _hidenCenterAlpha, _fadeDuration).SetEase(_movementOutEase));
        s.Insert(0, Engine::Tweens::ScaleLocal(&_centerContent->GetTransform(), _hidenCenterScale, _movementDuration).SetEase(_scaleCenterOutEase));
    });
}

}  // namespace Oskerra::Quorrin::FrameworkUI
