/*
 * Shows one level of a player balance table as a stack of editable rows. The drop-down is filled
 * at creation, and while the tab is enabled a choice in it leads to SetLevel, which discards the
 * old rows and creates one per editable field. Each row receives the table and then reads and
 * writes it on its own. Disabling the tab removes the rows, and enabling it restores only the
 * drop-down subscription, so SetLevel must run again to bring them back.
 */
#include "game/screens/ui_dev_balance_player_tab.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"
#include "game/config/player_balance_config.h"
#include "game/screens/ui_dev_balance_player_item.h"
#include "game/screens/ui_dev_balance_tab.h"

namespace Oskerra::Quorrin::UI {

ENGINE_REFLECT(UIDevBalancePlayerTab, "Oskerra.Quorrin.UI.UIDevBalancePlayerTab") {
    r.Base<Trevalo::Utilities::MBWithLog>()
        .Field("_prefab", &UIDevBalancePlayerTab::_prefab)
        .Field("_content", &UIDevBalancePlayerTab::_content)
        .Field("_dropdown", &UIDevBalancePlayerTab::_dropdown)
        .Field("_playerConfig", &UIDevBalancePlayerTab::_playerConfig)
        .Field("_rowSpacing", &UIDevBalancePlayerTab::_rowSpacing);
}

void UIDevBalancePlayerTab::WhenCreated() { FillOptions(); }

// Runs only at creation. A table given later through SetPlayerConfig is used by the next SetLevel,
// but the options stay as they were.
void UIDevBalancePlayerTab::FillOptions() {
    Engine::Dropdown* dropdown = _dropdown.Get();
    if (!dropdown) return;
    std::vector<Configs::PlayerBalanceItem>* rows = DevBalance::PlayerRows(_playerConfig.Get());
    if (!rows) {
        LogError("_playerConfig is not a player balance table.");
        return;
    }
    std::vector<std::string> options;
    // Labels count from 1 while option positions count from 0, so choosing "Level 3" passes index
    // 2, the row's index in the table.
    for (std::size_t i = 0; i < rows->size(); ++i) options.push_back(fmt::format("Level {}", i + 1));
    dropdown->ClearOptions();
    dropdown->AddOptions(options);
    dropdown->SetValueWithoutNotify(_currentLvlIndex.Value());
    dropdown->RefreshShownValue();
}

void UIDevBalancePlayerTab::WhenEnabled() {
    if (Engine::Dropdown* dropdown = _dropdown.Get())
        _dropdownBinding.Add(dropdown->OnValueChanged().Subscribe([this](int index) {
            SetLevel(index);
            if (Engine::Dropdown* d = _dropdown.Get()) d->RefreshShownValue();
        }));
}

void UIDevBalancePlayerTab::WhenDisabled() {
    _dropdownBinding.Clear();
    ClearRows();
}

void UIDevBalancePlayerTab::ClearRows() {
    for (auto& item : _items) {
        if (!item) continue;
        // Hides the row at once, because Destroy removes it only at the end of the frame and the
        // new rows take the same place.
        item->GetSceneObject().SetActive(false);
        Engine::Destroy(&item->GetSceneObject());
    }
    _items.clear();
}

void UIDevBalancePlayerTab::SetLevel(int lvlIndex) {
    ClearRows();
    _currentLvlIndex.SetValue(lvlIndex);
    // A notifying setter would call back into SetLevel through the subscription made in
    // WhenEnabled.
    if (Engine::Dropdown* dropdown = _dropdown.Get()) dropdown->SetValueWithoutNotify(lvlIndex);
    UIDevBalancePlayerItem* prefab = _prefab.Get();
    Engine::RectTransform* content = _content.Get();
    if (!prefab || !content || !DevBalance::PlayerRows(_playerConfig.Get())) {
        LogError("The row template, the content or the player balance table is not set.");
        return;
    }
    int row = 0;
    for (UIDevBalancePlayerEnum type : Engine::EnumValues<UIDevBalancePlayerEnum>()) {
        UIDevBalancePlayerItem* item = Engine::World::Current().Instantiate(prefab, content);
        DevBalance::PlaceRow(item->GetSceneObject(), row++, _rowSpacing);
        // Stored before it is set up, because SetLvlIndexAndType throws for a level without a row
        // and ClearRows must still find the new object.
        _items.emplace_back(item);
        item->SetLvlIndexAndType(lvlIndex, type, _playerConfig.Get());
    }
}

void UIDevBalancePlayerTab::Close() { ClearRows(); }

Engine::Dropdown* UIDevBalancePlayerTab::GetDropdown() const { return _dropdown.Get(); }

// Skips handles whose row no longer exists.
std::vector<UIDevBalancePlayerItem*> UIDevBalancePlayerTab::Items() const {
    std::vector<UIDevBalancePlayerItem*> out;
    for (const auto& item : _items)
        if (item) out.push_back(item.Get());
    return out;
}

}  // namespace Oskerra::Quorrin::UI
