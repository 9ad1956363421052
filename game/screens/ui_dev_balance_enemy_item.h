#pragma once
// One row of the balance editor's wave tab: the name and value of one field of one row of the enemy
// balance table, and a text box to overwrite it. The edit changes the table MConfig hands out, so
// the next wave that reads the row uses it; it lasts until the application ends.

#include <string>

#include "engine/async/task.h"
#include "engine/core/reflection.h"
#include "engine/reactive/reactive_value.h"
#include "engine/reactive/subscription_bag.h"
#include "engine/ui/fwd.h"
#include "framework/managers/mb_with_log.h"

namespace Oskerra::Quorrin::AppManagers { class MConfig; }
namespace Oskerra::Quorrin::Configs { struct EnemyBalanceItem; }

namespace Oskerra::Quorrin::UI {

/// The editable fields of an enemy balance row, named as the fields. Damage and speed are floats,
/// the others integers.
enum class UIDevBalanceEnemyEnum {
    RegularEnemyHealth = 0, RegularEnemyDamage = 1, RegularEnemySpeed = 2, RegularEnemyCoinDrop = 3,
    FastEnemyHealth = 4, FastEnemyDamage = 5, FastEnemySpeed = 6, FastEnemyCoinDrop = 7,
    BigEnemyHealth = 8, BigEnemyDamage = 9, BigEnemySpeed = 10, BigEnemyCoinDrop = 11,
    BossEnemyHealth = 12, BossEnemyDamage = 13, BossEnemySpeed = 14, BossEnemyCoinDrop = 15,
    RegularEnemiesNumber = 16, FastEnemiesNumber = 17, BigEnemiesNumber = 18, BossEnemiesNumber = 19,
    WaveStartingCoins = 20,
};
ENGINE_REFLECTED_ENUM(UIDevBalanceEnemyEnum)

class UIDevBalanceEnemyItem : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(UIDevBalanceEnemyItem)
public:
    /// Shows field `type` of wave row `index` (awaiting MConfig first) and starts listening to the
    /// text box's end of edit. A type outside the enumeration throws ArgumentOutOfRangeError("_type");
    /// a row that does not exist throws IndexOutOfRangeError.
    Engine::Task<> SetWaveIndexAndType(int index, UIDevBalanceEnemyEnum type);
    /// The end of an edit: a number is written into the row (integer fields truncated toward zero)
    /// and the box emptied; an empty text or one that is not a number changes nothing.
    void OnEndEdit(const std::string& text);

    UIDevBalanceEnemyEnum Type() const { return _type; }
    /// The value last read or written.
    float Value() const { return _value; }
    int WaveIndex() const { return _currentWaveIndex.Value(); }
    /// The row's label text.
    std::string Label() const;

protected:
    void WhenDisabled() override;

private:
    Configs::EnemyBalanceItem& Row() const;
    void ShowValue();

    Engine::Handle<Engine::TextLabel> _nameTxt;
    Engine::Handle<Engine::InputField> _inputField;
    Engine::Handle<AppManagers::MConfig> _config;
    UIDevBalanceEnemyEnum _type = UIDevBalanceEnemyEnum::RegularEnemyHealth;
    float _value = 0;
    Engine::ReactiveValue<int> _currentWaveIndex{0};
    Engine::SubscriptionBag _editBinding;
};

}  // namespace Oskerra::Quorrin::UI
