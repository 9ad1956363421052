/*
 * Registers the window class with its accompanying panel list and passes a window's open and close
 * requests on to the UI manager's stack handling.
 */
#include "framework/ui/ui_window.h"

#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_panel.h"

namespace Trevalo::Core::UI {

ENGINE_REFLECT(UIWindow, "Trevalo.Core.UI.UIWindow") { r.Base<UIEntity>().Field("_accompanyingPanels", &UIWindow::_accompanyingPanels); }

Engine::Task<> UIWindow::Open() {
    co_await RequireUIManager().OpenWindow(this);
}

Engine::Task<> UIWindow::Close(bool withAnimation) {
    co_await RequireUIManager().CloseWindow(this, withAnimation);
}

}  // namespace Trevalo::Core::UI
