/*
 * Writes the stored level and the stored money into one label per panel. As its show begins, a
 * panel looks MData up and subscribes to its value, so later changes reach the label without
 * polling. The subscription goes into the showtime bag, and so the next show makes a new one.
 */
#include "game/screens/uip_indicators.h"

#include <fmt/format.h>

#include "engine/ui/text_label.h"
#include "framework/managers/managers.h"
#include "game/config/mdata.h"

namespace Oskerra::Quorrin::UI {

using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(UIPLevelIndicator, "Oskerra.Quorrin.UI.UIPLevelIndicator") {
    r.Base<Trevalo::Core::UI::UIWindowDependentPanel>().Field("_currentLevelText", &UIPLevelIndicator::_currentLevelText);
}
ENGINE_REFLECT(UIPMoneyIndicator, "Oskerra.Quorrin.UI.UIPMoneyIndicator") {
    r.Base<Trevalo::Core::UI::UIWindowDependentPanel>().Field("_currentMoneyText", &UIPMoneyIndicator::_currentMoneyText);
}

void UIPLevelIndicator::OnShowBegin() {
    auto* data = Managers::Resolve<AppManagers::MData>();
    if (!data) {
        LogError("MData is not registered.");
        return;
    }
    // Level counts from zero: 0 reads "Level 1", 4 reads "Level 5".
    data->Level.Subscribe([this](int n) { if (_currentLevelText) _currentLevelText->SetText(fmt::format("Level {}", n + 1)); }).AddTo(ShowtimeDisposables());
}

void UIPMoneyIndicator::OnShowBegin() {
    auto* data = Managers::Resolve<AppManagers::MData>();
    if (!data) {
        LogError("MData is not registered.");
        return;
    }
    data->Money.Subscribe([this](int m) { if (_currentMoneyText) _currentMoneyText->SetText(fmt::format("{}", m)); }).AddTo(ShowtimeDisposables());
}

}  // namespace Oskerra::Quorrin::UI
