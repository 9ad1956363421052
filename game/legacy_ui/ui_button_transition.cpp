/*
 * Plays press feedback by tweening one rectangle between a recorded rest value and a pressed
 * value. The base class holds the button and a single tween slot, and each subclass records its
 * rest value in Initialize. Press and release go through one helper that replaces the running
 * tween. Initialize must therefore run while the rectangle is at rest and before the first press,
 * since the targets are computed from the recorded value.
 */
#include "game/legacy_ui/ui_button_transition.h"

#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "game/legacy_ui/ui_button.h"
#include "game/legacy_ui/ui_tweens.h"

namespace Oskerra::Quorrin::FrameworkUI {

ENGINE_REFLECT(UIButtonTransition, "Oskerra.Quorrin.FrameworkUI.UIButtonTransition") { r.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(UIButtonPressedTransition, "Oskerra.Quorrin.FrameworkUI.UIButtonPressedTransition") {
    r.Base<UIButtonTransition>()
        .Field("forward", &UIButtonPressedTransition::_forward)
        .Field("offset", &UIButtonPressedTransition::_offset)
        .Field("duration", &UIButtonPressedTransition::_duration);
}
ENGINE_REFLECT(UIButtonScaleTransition, "Oskerra.Quorrin.FrameworkUI.UIButtonScaleTransition") {
    r.Base<UIButtonTransition>()
        .Field("scaleRectTr", &UIButtonScaleTransition::_scaleRectTr)
        .Field("scaleOffset", &UIButtonScaleTransition::_scaleOffset)
        .Field("scaleDuration", &UIButtonScaleTransition::_scaleDuration);
}

void UIButtonTransition::Initialize(UIButton* button) { _button = button; }
UIButton* UIButtonTransition::Button() const { return _button.Get(); }

void UIButtonPressedTransition::Initialize(UIButton* button) {
    UIButtonTransition::Initialize(button);
    // Without a rectangle nothing is recorded, and MoveTo returns early for the same reason.
    if (Engine::RectTransform* forward = _forward.Get()) _anchoredPositionDefault = forward->AnchoredPosition();
}

void UIButtonPressedTransition::MoveTo(Engine::Vec2 position) {
    Engine::RectTransform* forward = _forward.Get();
    if (!forward) return;  // nothing to animate
    // Ends the earlier tween so that a quick release does not leave two tweens writing the same
    // position.
    _animInstance.Kill();
    _animInstance = LegacyTweens::AnchorPos(forward, position, _duration);
}

// The target is absolute, so repeated or interrupted presses do not drift. With a default of (5,
// 20) and the offset (0, 10), the press goes to (5, 10).
void UIButtonPressedTransition::OnPointerDown(const Engine::PointerEventData&) { MoveTo(_anchoredPositionDefault - _offset); }
void UIButtonPressedTransition::OnPointerUp(const Engine::PointerEventData&) { MoveTo(_anchoredPositionDefault); }

void UIButtonScaleTransition::Initialize(UIButton* button) {
    UIButtonTransition::Initialize(button);
    if (Engine::RectTransform* rect = _scaleRectTr.Get()) _scaleDefault = rect->LocalScale();
}

void UIButtonScaleTransition::ScaleTo(const Engine::Vec3& scale) {
    Engine::RectTransform* rect = _scaleRectTr.Get();
    if (!rect) return;
    _animInstance.Kill();
    _animInstance = Engine::Tweens::ScaleLocal(rect, scale, _scaleDuration);
}

// The offset is added, not multiplied. With -0.06, a default of 1 shrinks to 0.94 and a default of
// 2 to 1.94.
void UIButtonScaleTransition::OnPointerDown(const Engine::PointerEventData&) { ScaleTo(_scaleDefault + _scaleOffset); }
void UIButtonScaleTransition::OnPointerUp(const Engine::PointerEventData&) { ScaleTo(_scaleDefault); }

}  // namespace Oskerra::Quorrin::FrameworkUI
