/*
 * Sends pointer clicks through Click(), so both routes share one interactable check.
 */
#include "engine/ui/button.h"

namespace Engine {

ENGINE_REFLECT(Button, "Engine.UI.Button") { r.Base<Selectable>(); }

void Button::Click() {
    if (IsInteractable()) _onClick.Fire();
}

void Button::WhenPointerClick(const PointerEventData&) { Click(); }

}  // namespace Engine
