/*
 * Offers two buttons that open the dev and balance panels, visible only where the dev tools are
 * allowed. Every show first hides both panels, then sets the buttons' visibility, and binds the
 * clicks last.
 */
#include "game/screens/uip_dev_button.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "game/config/dev_tools.h"
#include "game/screens/ui_dev_balance_panel.h"
#include "game/screens/ui_dev_panel.h"

namespace Oskerra::Quorrin::UI {

ENGINE_REFLECT(UIPDevButton, "Oskerra.Quorrin.UI.UIPDevButton") {
    r.Base<Trevalo::Core::UI::UIWindowDependentPanel>()
        .Field("_devBtn", &UIPDevButton::_devBtn)
        .Field("_balanceBtn", &UIPDevButton::_balanceBtn)
        .Field("_devPanel", &UIPDevButton::_devPanel)
        .Field("_balancePanel", &UIPDevButton::_balancePanel);
}

bool UIPDevButton::DevToolsAllowed() { return Configs::DevTools::Allowed(); }

void UIPDevButton::OnShowBegin() {
    if (_devPanel) _devPanel->Hide();
    if (_balancePanel) _balancePanel->Hide();
    const bool allowed = DevToolsAllowed();
    for (Engine::Button* b : {_devBtn.Get(), _balanceBtn.Get()})
        if (b) b->GetSceneObject().SetActive(allowed);
    // Comes after the hiding, so a show without permission closes both panels and binds no click.
    if (!allowed) return;
    if (Engine::Button* b = _devBtn.Get())
        ButtonsBindingsDisposables().Add(b->OnClick().Subscribe([this] {
            // Tested again at click time, as the panel may have been destroyed since the binding.
            if (_devPanel) _devPanel->Show();
        }));
    if (Engine::Button* b = _balanceBtn.Get())
        ButtonsBindingsDisposables().Add(b->OnClick().Subscribe([this] {
            if (_balancePanel) _balancePanel->Show();
        }));
}

}  // namespace Oskerra::Quorrin::UI
