/*
 * Turns pointer positions and steps into one clamped value and mirrors it in the anchors of two
 * rectangles. Pressing, dragging and stepping all end in SetValue, which stores through
 * SetValueWithoutNotify and then notifies. Show runs on every store and on enabling, so the
 * rectangles match the value even before the first change.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

ENGINE_REFLECT(Slider, "Engine.UI.Slider") {
    r.Base<Selectable>().Field("value", &Slider::_value).Field("step", &Slider::_step).Field("fillRect", &Slider::_fillRect).Field("handleRect", &Slider::_handleRect);
}

void Slider::SetValue(float value) {
    const float before = _value;
    SetValueWithoutNotify(value);
    // Compares the clamped result: at 1, a drag that asks for 1.3 stores 1 again and fires
    // nothing.
    if (_value != before) _onValueChanged.Fire(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    // std::clamp would let NaN through, since every comparison with it is false.
    if (std::isnan(value)) throw ArgumentOutOfRangeError("value", "A slider's value is a number from 0 to 1.");
    _value = std::clamp(value, 0.0f, 1.0f);
    Show();
}

void Slider::Step(int steps) {
    // A step of 0 would divide by zero in the rounding below.
    if (!IsInteractable() || _step <= 0) return;
    // Snapped, so that repeated steps land on the same values whatever the drag left behind.
    const float snapped = std::round(_value / _step) * _step;
    // With step 0.1, one step up from 0.47 snaps to 0.5 and gives 0.6.
    SetValue(snapped + static_cast<float>(steps) * _step);
}

void Slider::SetFromPointer(const PointerEventData& e) {
    if (!IsInteractable()) return;
    auto* rt = dynamic_cast<RectTransform*>(&GetTransform());
    if (!rt) return;
    const Rect r = rt->ScreenRect();
    if (r.width <= 0) return;
    // A pointer at 150 over a rectangle from 100, 200 wide, gives 0.25; positions outside it are
    // clamped by SetValue.
    SetValue((e.position.x - r.x) / r.width);
}

void Slider::WhenPointerDown(const PointerEventData& e) {
    Selectable::WhenPointerDown(e);
    SetFromPointer(e);
}

void Slider::WhenDrag(const PointerEventData& e) { SetFromPointer(e); }

void Slider::WhenEnabled() {
    Selectable::WhenEnabled();
    Show();
}

void Slider::Show() {
    if (RectTransform* fill = _fillRect.Get()) fill->SetAnchorMax({_value, fill->AnchorMax().y});
    if (RectTransform* handle = _handleRect.Get()) {
        handle->SetAnchorMin({_value, handle->AnchorMin().y});
        handle->SetAnchorMax({_value, handle->AnchorMax().y});
    }
}

}  // namespace Engine
