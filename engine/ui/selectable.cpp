/*
 * Keeps the pressed flag behind interactive widgets and shows their state as a tint on a target
 * graphic. Pointer events and setters change the flag or the settings, State derives the result on
 * demand, and ApplyTint writes the matching colour. Disabled takes precedence over pressed.
 */
#include "engine/ui/selectable.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace Engine {

ENGINE_ENUM(SelectableState) {
    ReflectEnum<SelectableState>({{"Normal", SelectableState::Normal},
                                  {"Pressed", SelectableState::Pressed},
                                  {"Disabled", SelectableState::Disabled}},
                                 "Engine.UI.SelectableState");
}

ENGINE_REFLECT(Selectable, "Engine.UI.Selectable") {
    r.Base<Behaviour>()
        .Field("interactable", &Selectable::_interactable)
        .Field("targetGraphic", &Selectable::_targetGraphic)
        .Field("normalColor", &Selectable::_normalColor)
        .Field("pressedColor", &Selectable::_pressedColor)
        .Field("disabledColor", &Selectable::_disabledColor);
}

void Selectable::SetInteractable(bool v) {
    _interactable = v;
    // Drops the press, so turning the widget back on does not show it as still held.
    if (!v) _pressed = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    // A canvas group can block the widget even when its own flag is on.
    return _interactable && IsActiveAndEnabled() && CanvasGroup::StateFor(GetSceneObject()).interactable;
}

Graphic* Selectable::TargetGraphic() const { return _targetGraphic.Get(); }
void Selectable::SetTargetGraphic(Graphic* g) {
    // White multiplies to no change, so the graphic being released shows its own colour again.
    if (Graphic* old = _targetGraphic.Get(); old && old != g) old->SetTint(Color::White());
    _targetGraphic = g;
    ApplyTint();
}

SelectableState Selectable::State() const {
    if (!IsInteractable()) return SelectableState::Disabled;
    return _pressed ? SelectableState::Pressed : SelectableState::Normal;
}

void Selectable::ApplyTint() {
    Graphic* g = _targetGraphic.Get();
    if (!g) return;
    switch (State()) {
        case SelectableState::Normal: g->SetTint(_normalColor); break;
        case SelectableState::Pressed: g->SetTint(_pressedColor); break;
        case SelectableState::Disabled: g->SetTint(_disabledColor); break;
    }
}

void Selectable::WhenPointerDown(const PointerEventData&) {
    _pressed = IsInteractable();
    ApplyTint();
}

void Selectable::WhenPointerUp(const PointerEventData&) {
    _pressed = false;
    ApplyTint();
}

// Falls back to a graphic on the same object only when no target was assigned.
void Selectable::WhenCreated() {
    if (!_targetGraphic.IsAssigned()) _targetGraphic = GetSceneObject().GetComponent<Graphic>();
}

void Selectable::WhenEnabled() { ApplyTint(); }

void Selectable::WhenDisabled() {
    _pressed = false;
    // Writes the disabled colour directly, so the result does not depend on what
    // IsActiveAndEnabled reports during this callback.
    if (Graphic* g = _targetGraphic.Get()) g->SetTint(_disabledColor);
}

// Repeated each frame because the state also depends on canvas groups, whose changes do not call
// into this class.
void Selectable::EachFrame() { ApplyTint(); }

}  // namespace Engine
