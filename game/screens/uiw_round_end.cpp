#include "game/screens/uiw_round_end.h"

#include <string>

#include <fmt/format.h>

#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "framework/managers/managers.h"
#include "game/config/installed.h"
#include "game/config/mdata.h"
#include "game/screens/application_operations.h"

namespace Oskerra::Quorrin::UI {

ENGINE_REFLECT(UIWRoundEnd, "Oskerra.Quorrin.UI.UIWRoundEnd") {
    r.Base<Trevalo::Core::UI::UIWindow>()
        .Field("_winVariant", &UIWRoundEnd::_winVariant)
        .Field("_loseVariant", &UIWRoundEnd::_loseVariant)
        .Field("_winLevelText", &UIWRoundEnd::_winLevelText)
        .Field("_loseLevelText", &UIWRoundEnd::_loseLevelText)
        .Field("_continueButton", &UIWRoundEnd::_continueButton);
}

Engine::Task<> UIWRoundEnd::Open(bool victory) {
    _victory = victory;
    co_await Open();
}

Engine::Task<> UIWRoundEnd::OnContinueButtonClick() {
    co_await Installed<ApplicationOperations>::Get().OpenMainMenu();
}

Engine::Task<> UIWRoundEnd::OnCreation() {
    _data = co_await Trevalo::Core::ManagersCore::Managers::ResolveAsync<AppManagers::MData>();
    // The continue action is wired once for the window's lifetime (content has no event bindings).
    if (_continueButton) _continueBinding.Add(_continueButton->OnClick().Subscribe([this] { OnContinueButtonClick().Forget(); }));
}

void UIWRoundEnd::OnShowBegin() {
    // A legacy view transition among the children would play its show here; the round-end template
    // carries none.
    if (_winVariant) _winVariant->SetActive(_victory);
    if (_loseVariant) _loseVariant->SetActive(!_victory);
    if (!_data) return;
    // In 64 bits: the level index of a lost round may be INT_MAX.
    const std::string text = fmt::format("LEVEL {}", static_cast<long long>(_data->Level.Value()) + (_victory ? 0 : 1));
    if (_winLevelText) _winLevelText->SetText(text);
    if (_loseLevelText) _loseLevelText->SetText(text);
}

}  // namespace Oskerra::Quorrin::UI
