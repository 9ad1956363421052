/*
 * Binds the two buttons as the pop-up shows: cancel hides it, the main menu button hides it and
 * then opens the menu. Both click streams are throttled and live in the showtime bag.
 */
#include "game/screens/uip_pause_panel.h"

#include "engine/ui/button.h"
#include "framework/utilities/ui_extensions/button_stream_extension.h"
#include "game/config/installed.h"
#include "game/screens/application_operations.h"

namespace Oskerra::Quorrin::UI {

using Trevalo::Core::Extensions::ButtonStreamExtension;

ENGINE_REFLECT(UIPPausePanel, "Oskerra.Quorrin.UI.UIPPausePanel") {
    r.Base<Trevalo::Core::UI::UIPopUpPanel>().Field("_mainMenuBtn", &UIPPausePanel::_mainMenuBtn).Field("_cancelBtn", &UIPPausePanel::_cancelBtn);
}

void UIPPausePanel::OnShowBegin() {
    if (_mainMenuBtn)
        ButtonStreamExtension::OnThrottledClickAsObservable(_mainMenuBtn.Get(), kThrottle).Subscribe([this] { ToMainMenu().Forget(); }).AddTo(ShowtimeDisposables());
    if (_cancelBtn)
        ButtonStreamExtension::OnThrottledClickAsObservable(_cancelBtn.Get(), kThrottle).Subscribe([this] { Hide(true).Forget(); }).AddTo(ShowtimeDisposables());
}

Engine::Task<> UIPPausePanel::ToMainMenu() {
    // Awaited first, so the main menu starts to open after the pop-up has finished hiding, not
    // while it still closes.
    co_await Hide(true);
    co_await Installed<ApplicationOperations>::Get().OpenMainMenu();
}

}  // namespace Oskerra::Quorrin::UI
