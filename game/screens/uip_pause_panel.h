#pragma once
// The pause pop-up of the gameplay window: back to the main menu, or back to the round. It does not
// change the time scale: the round goes on behind it.

#include "engine/async/task.h"
#include "engine/core/reflection.h"
#include "framework/ui/ui_panel.h"

namespace Engine { class Button; }

namespace Oskerra::Quorrin::UI {

class UIPPausePanel : public Trevalo::Core::UI::UIPopUpPanel {
    ENGINE_REFLECTED(UIPPausePanel)
public:
    static constexpr float kThrottle = 0.1f;

protected:
    void OnShowBegin() override;
    Engine::Task<> ShowAnimation() override { co_return; }
    Engine::Task<> HideAnimation() override { co_return; }

private:
    Engine::Task<> ToMainMenu();

    Engine::Handle<Engine::Button> _mainMenuBtn;
    Engine::Handle<Engine::Button> _cancelBtn;
};

}  // namespace Oskerra::Quorrin::UI
