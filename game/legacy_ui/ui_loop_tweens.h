#pragma once
// Decorative tweens that loop without end while their behaviour is enabled: an anchored-position
// drift, a rotation (which may turn past 360 degrees) and a scale pulse that runs on real time so it
// keeps its pace when the game's time scale changes. Each remembers its target's value when created,
// starts from it when enabled and returns to it when disabled. The target defaults to the
// behaviour's own rectangle.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"

namespace Engine { class RectTransform; }

namespace Oskerra::Quorrin::FrameworkUI {

/// The fields and life of the three looping tweens.
class UILoopTween : public Engine::Behaviour {
    ENGINE_REFLECTED(UILoopTween)
public:
    /// The running tween (inactive while disabled).
    const Engine::Tween& RunningTween() const { return _tween; }
    Engine::RectTransform* Target() const;

protected:
    virtual void Remember(Engine::RectTransform& target) = 0;
    virtual void Restore(Engine::RectTransform& target) = 0;
    virtual Engine::Tween Start(Engine::RectTransform& target) = 0;

    void WhenCreated() override;
    void WhenEnabled() override;
    void WhenDisabled() override;

    Engine::Handle<Engine::RectTransform> _target;
    float _duration = 0.5f;
    Engine::Ease _ease = Engine::Ease::Linear;
    Engine::LoopType _loopType = Engine::LoopType::Restart;
    Engine::Tween _tween;
};

class UIAnchorPositionTween : public UILoopTween {
    ENGINE_REFLECTED(UIAnchorPositionTween)
protected:
    void Remember(Engine::RectTransform& target) override;
    void Restore(Engine::RectTransform& target) override;
    Engine::Tween Start(Engine::RectTransform& target) override;

private:
    Engine::Vec3 _anchorPositionTo{0, 0, 0};
    Engine::Vec3 _default;
};

class UIRotateTween : public UILoopTween {
    ENGINE_REFLECTED(UIRotateTween)
protected:
    void Remember(Engine::RectTransform& target) override;
    void Restore(Engine::RectTransform& target) override;
    Engine::Tween Start(Engine::RectTransform& target) override;

private:
    Engine::Vec3 _rotateTo{0, 0, -360};
    Engine::Vec3 _default;
};

class UIScaleTween : public UILoopTween {
    ENGINE_REFLECTED(UIScaleTween)
public:
    UIScaleTween();

protected:
    void Remember(Engine::RectTransform& target) override;
    void Restore(Engine::RectTransform& target) override;
    Engine::Tween Start(Engine::RectTransform& target) override;

private:
    Engine::Vec3 _scaleTo{1.1f, 1.1f, 1.1f};
    Engine::Vec3 _default{1, 1, 1};
};

}  // namespace Oskerra::Quorrin::FrameworkUI
