/*
 * Shows one field of one enemy balance row and writes edits back to it. The field is chosen by an
 * enum value, which indexes a table of member pointers, so reading, writing and formatting share
 * one path for all fields. SetWaveIndexAndType has to run first: it picks the row and field,
 * obtains the configuration, shows the value and subscribes to the text box. Each finished edit
 * then goes through OnEndEdit into the configuration's own table.
 */
#include "game/screens/ui_dev_balance_enemy_item.h"

#include <fmt/format.h>

#include <variant>

#include "engine/ui/input_field.h"
#include "engine/ui/text_label.h"
#include "framework/managers/managers.h"
#include "game/config/mconfig.h"
#include "game/screens/ui_dev_balance_player_item.h"

namespace Oskerra::Quorrin::UI {

using Configs::EnemyBalanceItem;
using E = UIDevBalanceEnemyEnum;

namespace {

using Field = std::variant<std::int32_t EnemyBalanceItem::*, float EnemyBalanceItem::*>;

// In enumeration order.
const Field kFields[] = {
    &EnemyBalanceItem::RegularEnemyHealth, &EnemyBalanceItem::RegularEnemyDamage, &EnemyBalanceItem::RegularEnemySpeed,
    &EnemyBalanceItem::RegularEnemyCoinDrop, &EnemyBalanceItem::FastEnemyHealth, &EnemyBalanceItem::FastEnemyDamage,
    &EnemyBalanceItem::FastEnemySpeed, &EnemyBalanceItem::FastEnemyCoinDrop, &EnemyBalanceItem::BigEnemyHealth,
    &EnemyBalanceItem::BigEnemyDamage, &EnemyBalanceItem::BigEnemySpeed, &EnemyBalanceItem::BigEnemyCoinDrop,
    &EnemyBalanceItem::BossEnemyHealth, &EnemyBalanceItem::BossEnemyDamage, &EnemyBalanceItem::BossEnemySpeed,
    &EnemyBalanceItem::BossEnemyCoinDrop, &EnemyBalanceItem::RegularEnemiesNumber, &EnemyBalanceItem::FastEnemiesNumber,
    &EnemyBalanceItem::BigEnemiesNumber, &EnemyBalanceItem::BossEnemiesNumber, &EnemyBalanceItem::WaveStartingCoins,
};

// The enum's number is the position in kFields, so both must keep the same order: BigEnemySpeed is
// 10 and finds the eleventh entry. The range check matters because _type is also a reflected field
// and may hold a number outside the enum.
const Field& FieldOf(E type) {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= static_cast<int>(std::size(kFields))) throw Engine::ArgumentOutOfRangeError("_type");
    return kFields[i];
}

float Read(const EnemyBalanceItem& row, E type) {
    return std::visit([&](auto member) { return static_cast<float>(row.*member); }, FieldOf(type));
}

// Integer fields take the value truncated toward zero; returns what was stored.
float WriteField(EnemyBalanceItem& row, E type, float value) {
    // The visitor is compiled once for each member type, and the constexpr test picks the plain or
    // the truncating assignment. Writing 12.7 to RegularEnemyHealth stores and returns 12; writing
    // it to RegularEnemySpeed keeps the fraction.
    return std::visit(
        [&](auto member) {
            using V = std::remove_reference_t<decltype(row.*member)>;
            if constexpr (std::is_same_v<V, float>) row.*member = value;
            else row.*member = DevBalance::TruncateToInt(value);
            return static_cast<float>(row.*member);
        },
        FieldOf(type));
}

// The field's type decides the format, not the value. The cast goes to 64 bits because a float
// near the top of the 32-bit range can round up past it: 2147483647 becomes 2147483648.
std::string Shown(E type, float value) {
    return std::holds_alternative<float EnemyBalanceItem::*>(FieldOf(type)) ? fmt::format("{}", value)
                                                                            : fmt::format("{}", static_cast<std::int64_t>(value));
}
}  // namespace

ENGINE_ENUM(E) {
    Engine::ReflectEnum<E>({{"RegularEnemyHealth", E::RegularEnemyHealth},
                            {"RegularEnemyDamage", E::RegularEnemyDamage},
                            {"RegularEnemySpeed", E::RegularEnemySpeed},
                            {"RegularEnemyCoinDrop", E::RegularEnemyCoinDrop},
                            {"FastEnemyHealth", E::FastEnemyHealth},
                            {"FastEnemyDamage", E::FastEnemyDamage},
                            {"FastEnemySpeed", E::FastEnemySpeed},
                            {"FastEnemyCoinDrop", E::FastEnemyCoinDrop},
                            {"BigEnemyHealth", E::BigEnemyHealth},
                            {"BigEnemyDamage", E::BigEnemyDamage},
                            {"BigEnemySpeed", E::BigEnemySpeed},
                            {"BigEnemyCoinDrop", E::BigEnemyCoinDrop},
                            {"BossEnemyHealth", E::BossEnemyHealth},
                            {"BossEnemyDamage", E::BossEnemyDamage},
                            {"BossEnemySpeed", E::BossEnemySpeed},
                            {"BossEnemyCoinDrop", E::BossEnemyCoinDrop},
                            {"RegularEnemiesNumber", E::RegularEnemiesNumber},
                            {"FastEnemiesNumber", E::FastEnemiesNumber},
                            {"BigEnemiesNumber", E::BigEnemiesNumber},
                            {"BossEnemiesNumber", E::BossEnemiesNumber},
                            {"WaveStartingCoins", E::WaveStartingCoins}},
                           "Oskerra.Quorrin.UI.UIDevBalanceEnemyEnum");
}

// Only the references and the field type are reflected; the wave index, the value and the
// configuration are run-time state set through SetWaveIndexAndType.
ENGINE_REFLECT(UIDevBalanceEnemyItem, "Oskerra.Quorrin.UI.UIDevBalanceEnemyItem") {
    r.Base<Trevalo::Utilities::MBWithLog>()
        .Field("_nameTxt", &UIDevBalanceEnemyItem::_nameTxt)
        .Field("_inputField", &UIDevBalanceEnemyItem::_inputField)
        .Field("_type", &UIDevBalanceEnemyItem::_type);
}

// The index and type change before the wait, so WaveIndex() and Type() may already be new while
// Value() is still the old one. If calls overlap, each one shows the latest choice when it
// resumes, since ShowValue reads the members.
Engine::Task<> UIDevBalanceEnemyItem::SetWaveIndexAndType(int index, UIDevBalanceEnemyEnum type) {
    FieldOf(type);  // reject an unknown type before anything changes
    _currentWaveIndex.SetValue(index);
    _type = type;
    if (!_config) {
        // The immediate lookup avoids suspending when the manager is already registered.
        AppManagers::MConfig* config = Trevalo::Core::ManagersCore::Managers::Resolve<AppManagers::MConfig>();
        if (!config) config = co_await Trevalo::Core::ManagersCore::Managers::ResolveAsync<AppManagers::MConfig>();
        _config = config;
    }
    // Without a configuration there is no row to show, so the label stays as it was and no edits
    // are listened to.
    if (!_config) co_return;
    ShowValue();
    // An item can be pointed at another wave or field. Without this clear every such call would
    // add one more handler, and a single edit would be applied several times.
    _editBinding.Clear();
    if (Engine::InputField* input = _inputField.Get()) _editBinding.Add(input->OnEndEdit().Subscribe([this](const std::string& text) { OnEndEdit(text); }));
}

// Needs _config to be set. The row is looked up again on each use and returned by reference, so a
// write lands in the table itself and no reference is kept across a change of wave.
EnemyBalanceItem& UIDevBalanceEnemyItem::Row() const {
    auto table = _config->EnemyBalance();
    if (!table) throw Engine::NullReferenceError("MConfig has no enemy balance table.");
    const int index = _currentWaveIndex.Value();
    if (index < 0 || index >= static_cast<int>(table->Items.size()))
        throw Engine::IndexOutOfRangeError(fmt::format("Wave {} has no row in the enemy balance table ({} rows).", index, table->Items.size()));
    return table->Items[static_cast<std::size_t>(index)];
}

void UIDevBalanceEnemyItem::ShowValue() {
    _value = Read(Row(), _type);
    if (Engine::TextLabel* label = _nameTxt.Get()) label->SetText(Engine::EnumName(_type) + ": " + Shown(_type, _value));
}

void UIDevBalanceEnemyItem::OnEndEdit(const std::string& text) {
    if (!_config) return;
    const std::string name = Engine::EnumName(_type);
    // The callback returns what the row now holds, not what was typed, so a truncated integer can
    // be shown as stored.
    const std::optional<float> written =
        DevBalance::ApplyEdit(text, name, _nameTxt.Get(), *this, [this](float value) { return WriteField(Row(), _type, value); });
    // No result means the text was not applied; the value, the label and the box then stay as they
    // are.
    if (!written) return;
    _value = *written;
    if (Engine::TextLabel* label = _nameTxt.Get()) label->SetText(name + ": " + Shown(_type, _value));
    // With the box empty, ending an edit without typing anything changes nothing.
    if (Engine::InputField* input = _inputField.Get()) input->SetText("");
}

std::string UIDevBalanceEnemyItem::Label() const { return _nameTxt ? _nameTxt->Text() : std::string(); }

// Enabling the item again does not restore the listener; SetWaveIndexAndType has to be called
// again for edits to count.
void UIDevBalanceEnemyItem::WhenDisabled() { _editBinding.Clear(); }

}  // namespace Oskerra::Quorrin::UI
