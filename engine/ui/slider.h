#pragma once
// A horizontal slider from 0 to 1: pressing or dragging on it sets the value from the pointer's x;
// Step moves it by its step (the focus ring's left and right). Its fill rectangle reaches the value
// (its right anchor) and its handle stands on it (both of its x anchors).

#include "engine/reactive/signal.h"
#include "engine/ui/selectable.h"

namespace Engine {

class RectTransform;

class Slider : public Selectable, public DragReceiver {
    ENGINE_REFLECTED(Slider)
public:
    float Value() const { return _value; }
    /// Clamped to 0..1; fires OnValueChanged when the value changes. NaN throws ArgumentOutOfRangeError.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value change of one Step (0.1 unless set).
    float StepSize() const { return _step; }
    void SetStepSize(float step) { _step = step; }
    /// Moves the value by `steps` steps (negative: down), snapped to the step; nothing when not interactable.
    void Step(int steps);
    /// Fires with the new value after it changed.
    const Signal<float>& OnValueChanged() const { return _onValueChanged; }

    void WhenPointerDown(const PointerEventData& e) override;
    void WhenDrag(const PointerEventData& e) override;

protected:
    void WhenEnabled() override;

private:
    void SetFromPointer(const PointerEventData& e);
    void Show();

    float _value = 1;
    float _step = 0.1f;
    Handle<RectTransform> _fillRect;
    Handle<RectTransform> _handleRect;
    Signal<float> _onValueChanged;
};

}  // namespace Engine
