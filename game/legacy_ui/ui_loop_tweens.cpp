/*
 * Loops an animation on a rectangle while the behaviour is enabled. The base class drives the life
 * cycle: creation remembers the rest value, enabling restores it and starts the tween, and
 * disabling kills the tween and restores again. The subclasses supply Remember, Restore and Start
 * for position, rotation and scale. Remember has to come before the first Restore, which would
 * otherwise write a value never read from the target.
 */
#include "game/legacy_ui/ui_loop_tweens.h"

#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "game/legacy_ui/ui_tweens.h"

namespace Oskerra::Quorrin::FrameworkUI {

ENGINE_REFLECT(UILoopTween, "Oskerra.Quorrin.FrameworkUI.UILoopTween") {
    r.Base<Engine::Behaviour>()
        .Field("target", &UILoopTween::_target)
        .Field("_duration", &UILoopTween::_duration)
        .Field("_ease", &UILoopTween::_ease)
        .Field("_loopType", &UILoopTween::_loopType)
        .Abstract();
}
ENGINE_REFLECT(UIAnchorPositionTween, "Oskerra.Quorrin.FrameworkUI.UIAnchorPositionTween") {
    r.Base<UILoopTween>().Field("_anchorPositionTo", &UIAnchorPositionTween::_anchorPositionTo);
}
ENGINE_REFLECT(UIRotateTween, "Oskerra.Quorrin.FrameworkUI.UIRotateTween") { r.Base<UILoopTween>().Field("_rotateTo", &UIRotateTween::_rotateTo); }
ENGINE_REFLECT(UIScaleTween, "Oskerra.Quorrin.FrameworkUI.UIScaleTween") { r.Base<UILoopTween>().Field("_scaleTo", &UIScaleTween::_scaleTo); }

// Falls back to the behaviour's own rectangle when no target is set or the target is gone; null on
// a plain transform.
Engine::RectTransform* UILoopTween::Target() const {
    if (Engine::RectTransform* t = _target.Get()) return t;
    return dynamic_cast<Engine::RectTransform*>(&GetTransform());
}

void UILoopTween::WhenCreated() {
    if (Engine::RectTransform* t = Target()) Remember(*t);
}

void UILoopTween::WhenEnabled() {
    Engine::RectTransform* t = Target();
    if (!t) return;
    // Each run starts from the rest value, even if something else moved the target while this was
    // disabled.
    Restore(*t);
    _tween = Start(*t).SetEase(_ease).SetLoops(-1, _loopType);
}

void UILoopTween::WhenDisabled() {
    // Killed before the restore so that the tween cannot overwrite the rest value afterwards.
    _tween.Kill();
    if (Engine::RectTransform* t = Target()) Restore(*t);
}

void UIAnchorPositionTween::Remember(Engine::RectTransform& target) {
    const Engine::Vec2 p = target.AnchoredPosition();
    // The anchored position has two axes, so z is filled with 0 and dropped again in Restore.
    _default = {p.x, p.y, 0};
}
void UIAnchorPositionTween::Restore(Engine::RectTransform& target) { target.SetAnchoredPosition({_default.x, _default.y}); }
Engine::Tween UIAnchorPositionTween::Start(Engine::RectTransform& target) {
    return LegacyTweens::AnchorPos(&target, {_anchorPositionTo.x, _anchorPositionTo.y}, _duration);
}

void UIRotateTween::Remember(Engine::RectTransform& target) { _default = target.LocalEulerAngles(); }
void UIRotateTween::Restore(Engine::RectTransform& target) { target.SetLocalEulerAngles(_default); }
Engine::Tween UIRotateTween::Start(Engine::RectTransform& target) {
    // Euler angles are tweened as numbers, so a target of -360 turns a whole circle.
    Engine::Handle<Engine::RectTransform> h(&target);
    // The tween reads its current value from this shared copy and not from the rectangle, where a
    // rotation may come back as a different but equal set of angles. From 0 to -360, the half-way
    // value is -180. Both lambdas share ownership, so the copy lives as long as they do.
    auto angles = std::make_shared<Engine::Vec3>(_default);
    return Engine::Tweens::To<Engine::Vec3>(
        &target, [angles] { return *angles; },
        [h, angles](const Engine::Vec3& v) {
            *angles = v;
            // The rectangle may be destroyed while the tween still runs.
            if (h) h->SetLocalEulerAngles(v);
        },
        _rotateTo, _duration);
}

// These are defaults only, as both are reflected fields that content can set. Yoyo plays every
// second loop backwards, so the scale swings back instead of jumping.
UIScaleTween::UIScaleTween() {
    _ease = Engine::Ease::OutQuad;
    _loopType = Engine::LoopType::Yoyo;
}
void UIScaleTween::Remember(Engine::RectTransform& target) { _default = target.LocalScale(); }
void UIScaleTween::Restore(Engine::RectTransform& target) { target.SetLocalScale(_default); }
Engine::Tween UIScaleTween::Start(Engine::RectTransform& target) { return Engine::Tweens::ScaleLocal(&target, _scaleTo, _duration).SetRealtime(); }

}  // namespace Oskerra::Quorrin::FrameworkUI
