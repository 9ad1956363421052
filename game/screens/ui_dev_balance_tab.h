#pragma once
// The balance editor's wave tab: a drop-down with one option per row of the enemy balance table
// ("Wave 1", "Wave 2", ...) and, below it, one row per editable field of the chosen wave. Choosing
// another wave replaces the rows. Rows are stacked from the top of the content rectangle.

#include <vector>

#include "engine/async/task.h"
#include "engine/core/fwd.h"
#include "engine/core/reflection.h"
#include "engine/reactive/reactive_value.h"
#include "engine/reactive/subscription_bag.h"
#include "engine/ui/fwd.h"
#include "framework/managers/mb_with_log.h"

namespace Oskerra::Quorrin::UI {

class UIDevBalanceEnemyItem;

namespace DevBalance {
/// Puts row number `index` below the earlier ones: its top at index x (its height + `spacing`)
/// under the top of its parent.
void PlaceRow(Engine::SceneObject& row, int index, float spacing);
}  // namespace DevBalance

class UIDevBalanceTab : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(UIDevBalanceTab)
public:
    /// Replaces the rows with those of wave `waveIndex` (zero-based), one per editable field.
    void SetWave(int waveIndex);
    /// Removes the rows.
    void Close();

    int CurrentWaveIndex() const { return _currentWaveIndex.Value(); }
    /// The rows, in field order (empty while closed).
    std::vector<UIDevBalanceEnemyItem*> Items() const;
    Engine::Dropdown* GetDropdown() const;

protected:
    void WhenCreated() override;
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    Engine::Task<> FillOptions();
    void ClearRows();

    Engine::Handle<UIDevBalanceEnemyItem> _prefab;
    Engine::Handle<Engine::RectTransform> _content;
    Engine::Handle<Engine::Dropdown> _dropdown;
    float _rowSpacing = 6;
    Engine::ReactiveValue<int> _currentWaveIndex{0};
    std::vector<Engine::Handle<UIDevBalanceEnemyItem>> _items;
    Engine::SubscriptionBag _dropdownBinding;
};

}  // namespace Oskerra::Quorrin::UI
