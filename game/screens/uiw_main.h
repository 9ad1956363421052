#pragma once
// The main-menu window, minimal for now: its play button launches a round. The screens work adds the
// balances, the tower's stats and the upgrades.

#include "engine/core/reflection.h"
#include "framework/ui/ui_window.h"

namespace Engine { class Button; }

namespace Oskerra::Quorrin::UI {

class UIWMain : public Trevalo::Core::UI::UIWindow {
    ENGINE_REFLECTED(UIWMain)
protected:
    void OnShowBegin() override;

private:
    Engine::Handle<Engine::Button> _playButton;
};

}  // namespace Oskerra::Quorrin::UI
