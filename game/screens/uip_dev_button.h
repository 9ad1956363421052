#pragma once
// The small panel of two buttons that opens the developer panel and the balance editor; shown with
// the windows that list it. Because the developer panel can wipe all progress, the two buttons are
// shown only in development builds or when DevConfig.EnableDevPanel is set.

#include "engine/core/reflection.h"
#include "framework/ui/ui_panel.h"

namespace Engine { class Button; }

namespace Oskerra::Quorrin::UI {

class UIDevPanel;
class UIDevBalancePanel;

class UIPDevButton : public Trevalo::Core::UI::UIWindowDependentPanel {
    ENGINE_REFLECTED(UIPDevButton)
public:
    /// Development builds, or a resolved MConfig whose DevConfig enables the panel.
    static bool DevToolsAllowed();

protected:
    /// Hides both panels, shows the buttons when allowed and binds them to the panels' Show().
    void OnShowBegin() override;

private:
    Engine::Handle<Engine::Button> _devBtn;
    Engine::Handle<Engine::Button> _balanceBtn;
    Engine::Handle<UIDevPanel> _devPanel;
    Engine::Handle<UIDevBalancePanel> _balancePanel;
};

}  // namespace Oskerra::Quorrin::UI
