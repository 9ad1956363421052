#pragma once
// A tower tab of the balance editor: a drop-down with one option per row of its player balance
// table ("Level 1", ...) and one row per editable field of the chosen level. Which table a tab
// edits (the in-round PlayerBalanceConfig or the menu's PlayerBalanceMenuConfig) is set in content.

#include <vector>

#include "engine/core/reflection.h"
#include "engine/reactive/reactive_value.h"
#include "engine/reactive/subscription_bag.h"
#include "engine/ui/fwd.h"
#include "framework/managers/mb_with_log.h"

namespace Oskerra::Quorrin::UI {

class UIDevBalancePlayerItem;

class UIDevBalancePlayerTab : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(UIDevBalancePlayerTab)
public:
    /// Replaces the rows with those of level row `lvlIndex` (zero-based).
    void SetLevel(int lvlIndex);
    /// Removes the rows.
    void Close();

    int CurrentLevelIndex() const { return _currentLvlIndex.Value(); }
    std::vector<UIDevBalancePlayerItem*> Items() const;
    Engine::Dropdown* GetDropdown() const;
    /// The table this tab edits (a PlayerBalanceConfig or PlayerBalanceMenuConfig); may be null.
    Engine::Object* PlayerConfig() const { return _playerConfig.Get(); }
    void SetPlayerConfig(Engine::Object* table) { _playerConfig = table; }

protected:
    void WhenCreated() override;
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    void FillOptions();
    void ClearRows();

    Engine::Handle<UIDevBalancePlayerItem> _prefab;
    Engine::Handle<Engine::RectTransform> _content;
    Engine::Handle<Engine::Dropdown> _dropdown;
    Engine::Handle<Engine::Object> _playerConfig;
    float _rowSpacing = 6;
    Engine::ReactiveValue<int> _currentLvlIndex{0};
    std::vector<Engine::Handle<UIDevBalancePlayerItem>> _items;
    Engine::SubscriptionBag _dropdownBinding;
};

}  // namespace Oskerra::Quorrin::UI
