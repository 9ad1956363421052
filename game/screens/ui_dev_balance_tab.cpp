/*
 * Drives the wave tab: a drop-down picks a wave, and SetWave rebuilds the rows that edit it.
 * Filling the drop-down may have to wait for the configuration manager, so it runs as a detached
 * task and can finish after SetWave has been called. The current wave index is the state both
 * share. Disabling the tab drops the subscription and the rows; enabling it subscribes again but
 * builds no rows. PlaceRow also serves the tower tabs.
 */
#include "game/screens/ui_dev_balance_tab.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"
#include "framework/managers/managers.h"
#include "game/config/mconfig.h"
#include "game/screens/ui_dev_balance_enemy_item.h"

namespace Oskerra::Quorrin::UI {

ENGINE_REFLECT(UIDevBalanceTab, "Oskerra.Quorrin.UI.UIDevBalanceTab") {
    r.Base<Trevalo::Utilities::MBWithLog>()
        .Field("_prefab", &UIDevBalanceTab::_prefab)
        .Field("_content", &UIDevBalanceTab::_content)
        .Field("_dropdown", &UIDevBalanceTab::_dropdown)
        .Field("_rowSpacing", &UIDevBalanceTab::_rowSpacing);
}

// Both vertical anchors and the pivot go to the parent's top edge, which makes SizeDelta().y the
// row's real height. With height 40 and spacing 6, rows 0, 1 and 2 land at 0, -46 and -92.
// Horizontal anchors and pivot are kept, and an object without a RectTransform is left where it
// is.
void DevBalance::PlaceRow(Engine::SceneObject& row, int index, float spacing) {
    auto* rect = dynamic_cast<Engine::RectTransform*>(&row.GetTransform());
    if (!rect) return;
    rect->SetAnchorMin({rect->AnchorMin().x, 1});
    rect->SetAnchorMax({rect->AnchorMax().x, 1});
    rect->SetPivot({rect->Pivot().x, 1});
    rect->SetAnchoredPosition({0, -static_cast<float>(index) * (rect->SizeDelta().y + spacing)});
}

void UIDevBalanceTab::WhenCreated() { FillOptions().Forget(); }

Engine::Task<> UIDevBalanceTab::FillOptions() {
    using Trevalo::Core::ManagersCore::Managers;
    AppManagers::MConfig* config = Managers::Resolve<AppManagers::MConfig>();
    // Waits only when the manager is not available yet. The drop-down handle is read after this
    // point, so it reflects the state after the wait.
    if (!config) config = co_await Managers::ResolveAsync<AppManagers::MConfig>();
    Engine::Dropdown* dropdown = _dropdown.Get();
    if (!config || !dropdown) co_return;
    std::vector<std::string> options;
    // Without an enemy table the option list stays empty, and the drop-down is still cleared.
    if (auto table = config->EnemyBalance())
        for (std::size_t i = 0; i < table->Items.size(); ++i) options.push_back(fmt::format("Wave {}", i + 1));
    dropdown->ClearOptions();
    dropdown->AddOptions(options);
    // Uses the stored index rather than 0, since SetWave may have run during the wait.
    dropdown->SetValueWithoutNotify(_currentWaveIndex.Value());
    dropdown->RefreshShownValue();
}

void UIDevBalanceTab::WhenEnabled() {
    if (Engine::Dropdown* dropdown = _dropdown.Get())
        _dropdownBinding.Add(dropdown->OnValueChanged().Subscribe([this](int index) {
            SetWave(index);
            if (Engine::Dropdown* d = _dropdown.Get()) d->RefreshShownValue();
        }));
}

void UIDevBalanceTab::WhenDisabled() {
    _dropdownBinding.Clear();
    ClearRows();
}

void UIDevBalanceTab::ClearRows() {
    for (auto& item : _items) {
        if (!item) continue;
        // Hidden now, gone at the end of the frame.
        item->GetSceneObject().SetActive(false);
        Engine::Destroy(&item->GetSceneObject());
    }
    _items.clear();
}

void UIDevBalanceTab::SetWave(int waveIndex) {
    ClearRows();
    _currentWaveIndex.SetValue(waveIndex);
    // Set silently, or the drop-down's change event would start SetWave again.
    if (Engine::Dropdown* dropdown = _dropdown.Get()) dropdown->SetValueWithoutNotify(waveIndex);
    UIDevBalanceEnemyItem* prefab = _prefab.Get();
    Engine::RectTransform* content = _content.Get();
    if (!prefab || !content) {
        LogError("The row template or the content is not set.");
        return;
    }
    int row = 0;
    for (UIDevBalanceEnemyEnum type : Engine::EnumValues<UIDevBalanceEnemyEnum>()) {
        UIDevBalanceEnemyItem* item = Engine::World::Current().Instantiate(prefab, content);
        DevBalance::PlaceRow(item->GetSceneObject(), row++, _rowSpacing);
        _items.emplace_back(item);
        // The row loads its value in a task of its own, so it may still be unfilled when SetWave
        // returns. Its position does not depend on that.
        item->SetWaveIndexAndType(waveIndex, type).Forget();
    }
}

void UIDevBalanceTab::Close() { ClearRows(); }

Engine::Dropdown* UIDevBalanceTab::GetDropdown() const { return _dropdown.Get(); }

std::vector<UIDevBalanceEnemyItem*> UIDevBalanceTab::Items() const {
    std::vector<UIDevBalanceEnemyItem*> out;
    for (const auto& item : _items)
        if (item) out.push_back(item.Get());
    return out;
}

}  // namespace Oskerra::Quorrin::UI
