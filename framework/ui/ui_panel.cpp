/*
 * Registers the panel base and its three kinds with reflection, and passes a panel's own display
 * and hide requests to the UI manager, which holds the list of shown panels and runs the
 * sequences.
 */
#include "framework/ui/ui_panel.h"

#include "framework/ui/ui_manager.h"

namespace Trevalo::Core::UI {

ENGINE_REFLECT(UIPanel, "Trevalo.Core.UI.UIPanel") { r.Base<UIEntity>(); }
ENGINE_REFLECT(UIWindowDependentPanel, "Trevalo.Core.UI.UIWindowDependentPanel") { r.Base<UIPanel>(); }
ENGINE_REFLECT(UISelfDependentPanel, "Trevalo.Core.UI.UISelfDependentPanel") { r.Base<UIPanel>(); }
ENGINE_REFLECT(UIPopUpPanel, "Trevalo.Core.UI.UIPopUpPanel") { r.Base<UIPanel>(); }

Engine::Task<> UIPanel::Display() {
    co_await RequireUIManager().DisplayPanel(this);
}

Engine::Task<> UIPanel::Hide(bool withAnimation) {
    co_await RequireUIManager().HidePanel(this, withAnimation);
}

}  // namespace Trevalo::Core::UI
