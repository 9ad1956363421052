#include "game/screens/uiw_main.h"

#include "engine/ui/button.h"
#include "framework/managers/managers.h"
#include "game/gameplay/mgame.h"

namespace Oskerra::Quorrin::UI {

ENGINE_REFLECT(UIWMain, "Oskerra.Quorrin.UI.UIWMain") { r.Base<Trevalo::Core::UI::UIWindow>().Field("_playButton", &UIWMain::_playButton); }

void UIWMain::OnShowBegin() {
    if (!_playButton) return;
    ButtonsBindingsDisposables().Add(_playButton->OnClick().Subscribe([] {
        if (auto* game = Trevalo::Core::ManagersCore::Managers::Resolve<AppManagers::MGame>()) game->LaunchRound().Forget();
    }));
}

}  // namespace Oskerra::Quorrin::UI
