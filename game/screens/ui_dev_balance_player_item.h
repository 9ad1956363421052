#pragma once
// One row of a tower tab of the balance editor: one field of one level of a player balance table
// (the in-round table or the menu table, whichever the tab edits), and a text box to overwrite it.
// The edit changes the shared table, so the next upgrade or tower that reads the row uses it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/reactive/reactive_value.h"
#include "engine/reactive/subscription_bag.h"
#include "engine/ui/fwd.h"
#include "framework/managers/mb_with_log.h"

namespace Oskerra::Quorrin::Configs { struct PlayerBalanceItem; }

namespace Oskerra::Quorrin::UI {

/// The editable fields of a player balance row; the four prices are integers, the others floats.
enum class UIDevBalancePlayerEnum { Damage = 0, DamagePrice = 1, FireRate = 2, FireRatePrice = 3, Hp = 4, HpPrice = 5, RegenHp = 6, RegenHpPrice = 7 };
ENGINE_REFLECTED_ENUM(UIDevBalancePlayerEnum)

namespace DevBalance {
/// A decimal number ("12.7", " -3 ", "+5", "1e3"), finite; false for anything else.
bool TryParseFloat(const std::string& text, float& out);
/// Truncated toward zero, limited to the 32-bit range.
std::int32_t TruncateToInt(float value);
/// The rows of a PlayerBalanceConfig or PlayerBalanceMenuConfig; null for any other object.
std::vector<Configs::PlayerBalanceItem>* PlayerRows(Engine::Object* table);
/// The end of an edit of a row's box, shared by the wave and tower rows: an empty or non-numeric
/// `text` changes nothing (nullopt); otherwise the label shows "field: parsed", `logger` logs the
/// edit, and `write` stores the value into the table and returns what the field now holds.
std::optional<float> ApplyEdit(const std::string& text, const std::string& field, Engine::TextLabel* label,
                               const Trevalo::Utilities::MBWithLog& logger, const std::function<float(float)>& write);
}  // namespace DevBalance

class UIDevBalancePlayerItem : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(UIDevBalancePlayerItem)
public:
    /// Shows field `type` of level row `index` of `config` (a player balance table) and starts
    /// listening to the text box's end of edit. A type outside the enumeration throws
    /// ArgumentOutOfRangeError; a null or unknown table ArgumentNullError; a missing row
    /// IndexOutOfRangeError.
    void SetLvlIndexAndType(int index, UIDevBalancePlayerEnum type, Engine::Object* config);
    /// The end of an edit: a number is written into the row (prices truncated toward zero) and the
    /// text stays in the box; an empty text or one that is not a number changes nothing.
    void OnEndEdit(const std::string& text);

    UIDevBalancePlayerEnum Type() const { return _type; }
    float Value() const { return _value; }
    int LevelIndex() const { return _currentLvlIndex.Value(); }
    std::string Label() const;

protected:
    void WhenDisabled() override;

private:
    Configs::PlayerBalanceItem& Row() const;
    void ShowValue();

    Engine::Handle<Engine::TextLabel> _nameTxt;
    Engine::Handle<Engine::InputField> _inputField;
    Engine::Handle<Engine::Object> _config;
    UIDevBalancePlayerEnum _type = UIDevBalancePlayerEnum::Damage;
    float _value = 0;
    Engine::ReactiveValue<int> _currentLvlIndex{0};
    Engine::SubscriptionBag _editBinding;
};

}  // namespace Oskerra::Quorrin::UI
