#pragma once
// A window: one is current at a time, kept on the UI manager's window stack. Opening it displays its
// accompanying panels (only their classes matter: the registered panel of each class is shown).

#include <vector>

#include "engine/async/task.h"
#include "engine/core/object.h"
#include "framework/ui/ui_entity.h"

namespace Trevalo::Core::UI {

class UIPanel;

class UIWindow : public UIEntity {
    ENGINE_REFLECTED(UIWindow)
public:
    /// The panels that open with this window (references to panel templates or instances; unset ones
    /// are ignored).
    const std::vector<Engine::Handle<UIPanel>>& AccompanyingPanels() const { return _accompanyingPanels; }
    /// Content sets the list; code that builds templates may too.
    void SetAccompanyingPanels(std::vector<Engine::Handle<UIPanel>> panels) { _accompanyingPanels = std::move(panels); }

    /// UIManager::OpenWindow(this), awaited.
    Engine::Task<> Open();
    /// UIManager::CloseWindow(this, withAnimation), awaited.
    Engine::Task<> Close(bool withAnimation = true);

private:
    std::vector<Engine::Handle<UIPanel>> _accompanyingPanels;
};

}  // namespace Trevalo::Core::UI
