/*
 * Keeps an on/off flag and the enabled state of its check graphic in step. A click flips the flag
 * through SetIsOn, which notifies after the graphic has been updated.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace Engine {

ENGINE_REFLECT(Toggle, "Engine.UI.Toggle") {
    r.Base<Selectable>().Field("isOn", &Toggle::_isOn).Field("checkGraphic", &Toggle::_checkGraphic);
}

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    SetIsOnWithoutNotify(on);
    _onValueChanged.Fire(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowCheck();
}

Graphic* Toggle::CheckGraphic() const { return _checkGraphic.Get(); }
void Toggle::SetCheckGraphic(Graphic* g) {
    _checkGraphic = g;
    ShowCheck();
}

void Toggle::ShowCheck() {
    // Also run on enabling and when the graphic is replaced, so a new one takes the current state
    // at once.
    if (Graphic* g = _checkGraphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::WhenPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::WhenEnabled() {
    Selectable::WhenEnabled();
    ShowCheck();
}

}  // namespace Engine
