#pragma once
// Panels: shown and hidden through the UI manager, at most once in its list of shown panels. The three
// kinds differ only in how the manager treats them: window-dependent panels are hidden when a window
// opens that does not list them, and all of them when the last window closes; self-dependent panels
// and pop-ups are shown and hidden only on request. A class derived directly from UIPanel is of none
// of the kinds.

#include "engine/async/task.h"
#include "framework/ui/ui_entity.h"

namespace Trevalo::Core::UI {

class UIPanel : public UIEntity {
    ENGINE_REFLECTED(UIPanel)
public:
    /// UIManager::DisplayPanel(this), awaited.
    Engine::Task<> Display();
    /// UIManager::HidePanel(this, withAnimation), awaited.
    Engine::Task<> Hide(bool withAnimation = true);
};

/// Lives and dies with the windows that name it among their accompanying panels.
class UIWindowDependentPanel : public UIPanel {
    ENGINE_REFLECTED(UIWindowDependentPanel)
};

/// Shown and hidden only on request.
class UISelfDependentPanel : public UIPanel {
    ENGINE_REFLECTED(UISelfDependentPanel)
};

/// Shown and hidden only on request (the pause panel).
class UIPopUpPanel : public UIPanel {
    ENGINE_REFLECTED(UIPopUpPanel)
};

}  // namespace Trevalo::Core::UI
