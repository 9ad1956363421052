#pragma once
// Press animations of the legacy button: behaviours on the button's object that react to pointer
// down and up (whether the button is enabled or not). The pressed-offset one moves a child down and
// back; the scale one shrinks a rectangle and restores it. Both return exactly to the values
// recorded when the button was initialised.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer_handlers.h"

namespace Engine { class RectTransform; }

namespace Oskerra::Quorrin::FrameworkUI {

class UIButton;

class UIButtonTransition : public Engine::Behaviour, public Engine::PointerDownReceiver, public Engine::PointerUpReceiver {
    ENGINE_REFLECTED(UIButtonTransition)
public:
    /// Stores the button; subclasses also record the defaults of what they animate.
    virtual void Initialize(UIButton* button);
    virtual void OnPointerDown(const Engine::PointerEventData& eventData) {}
    virtual void OnPointerUp(const Engine::PointerEventData& eventData) {}
    UIButton* Button() const;
    /// The running press or release tween (inactive when none).
    const Engine::Tween& AnimInstance() const { return _animInstance; }

    void WhenPointerDown(const Engine::PointerEventData& e) override { OnPointerDown(e); }
    void WhenPointerUp(const Engine::PointerEventData& e) override { OnPointerUp(e); }

protected:
    Engine::Handle<UIButton> _button;
    Engine::Tween _animInstance;
};

class UIButtonPressedTransition : public UIButtonTransition {
    ENGINE_REFLECTED(UIButtonPressedTransition)
public:
    /// Records `forward`'s anchored position.
    void Initialize(UIButton* button) override;
    /// Moves `forward` to the default minus the offset.
    void OnPointerDown(const Engine::PointerEventData& eventData) override;
    /// Moves `forward` back to the default.
    void OnPointerUp(const Engine::PointerEventData& eventData) override;
    Engine::Vec2 AnchoredPositionDefault() const { return _anchoredPositionDefault; }

private:
    void MoveTo(Engine::Vec2 position);
    Engine::Handle<Engine::RectTransform> _forward;
    Engine::Vec2 _offset{0, 10};
    float _duration = 0.08f;
    Engine::Vec2 _anchoredPositionDefault;
};

class UIButtonScaleTransition : public UIButtonTransition {
    ENGINE_REFLECTED(UIButtonScaleTransition)
public:
    /// Records `scaleRectTr`'s local scale.
    void Initialize(UIButton* button) override;
    /// Scales to the default plus the scale offset.
    void OnPointerDown(const Engine::PointerEventData& eventData) override;
    /// Scales back to the default.
    void OnPointerUp(const Engine::PointerEventData& eventData) override;
    Engine::Vec3 ScaleDefault() const { return _scaleDefault; }

private:
    void ScaleTo(const Engine::Vec3& scale);
    Engine::Handle<Engine::RectTransform> _scaleRectTr;
    Engine::Vec3 _scaleOffset{-0.06f, -0.06f, -0.06f};
    float _scaleDuration = 0.1f;
    Engine::Vec3 _scaleDefault{1, 1, 1};
};

}  // namespace Oskerra::Quorrin::FrameworkUI
