/*
 * Binds one text box to one field of one row in a player balance table. SetLvlIndexAndType stores
 * the level, field and table, shows the current value and subscribes to the box. A finished edit
 * then runs through OnEndEdit and ApplyEdit, which parses the text and calls back to store the
 * number. The row and the member are looked up again for each read and write, so nothing is cached
 * but the float kept for display. The DevBalance helpers at the top hold the parsing and table
 * lookup.
 */
#include "game/screens/ui_dev_balance_player_item.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <variant>

#include "engine/ui/input_field.h"
#include "engine/ui/text_label.h"
#include "game/config/player_balance_config.h"

namespace Oskerra::Quorrin::UI {

using Configs::PlayerBalanceItem;
using P = UIDevBalancePlayerEnum;

namespace DevBalance {

// One leading plus is skipped by hand because std::from_chars does not accept it. Parsing must end
// exactly at the last non-blank character, so "12.7x" fails, and the finite check turns away "inf"
// and "nan", which from_chars does accept. On failure `out` keeps its old value.
bool TryParseFloat(const std::string& text, float& out) {
    std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return false;
    const std::size_t end = text.find_last_not_of(" \t") + 1;
    if (text[begin] == '+') ++begin;
    if (begin >= end) return false;
    float value = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
    if (ec != std::errc() || ptr != text.data() + end || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// The limits are compared in double because 2147483647 has no exact float form, and casting an
// out-of-range float to an integer is undefined. So 12.7 gives 12, -12.7 gives -12 and 3e9 gives
// 2147483647. The value must not be NaN, which TryParseFloat already rejects.
std::int32_t TruncateToInt(float value) {
    const double t = std::trunc(static_cast<double>(value));
    if (t <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (t >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(t);
}

// The label and the log get the number as typed, before `write` runs; a caller whose field stores
// something else has to relabel from the returned value.
std::optional<float> ApplyEdit(const std::string& text, const std::string& field, Engine::TextLabel* label,
                               const Trevalo::Utilities::MBWithLog& logger, const std::function<float(float)>& write) {
    if (text.empty()) return std::nullopt;
    float parsed = 0;
    if (!TryParseFloat(text, parsed)) return std::nullopt;
    if (label) label->SetText(fmt::format("{}: {}", field, parsed));
    logger.Log(fmt::format("Successfully edit {}, new value: {}", field, parsed));
    return write(parsed);
}

// The pointer leads into the table itself, so writing through it edits the shared data. A null
// `table` also ends in nullptr, since dynamic_cast passes null through.
std::vector<PlayerBalanceItem>* PlayerRows(Engine::Object* table) {
    if (auto* inRound = dynamic_cast<Configs::PlayerBalanceConfig*>(table)) return &inRound->Items;
    if (auto* menu = dynamic_cast<Configs::PlayerBalanceMenuConfig*>(table)) return &menu->Items;
    return nullptr;
}

}  // namespace DevBalance

namespace {

using Field = std::variant<std::int32_t PlayerBalanceItem::*, float PlayerBalanceItem::*>;
// Indexed by the enumeration's number, so the order must match UIDevBalancePlayerEnum: HpPrice is
// 5 and sits at index 5. The variant's alternative records whether the member is an integer or a
// float.
const Field kFields[] = {&PlayerBalanceItem::Damage, &PlayerBalanceItem::DamagePrice, &PlayerBalanceItem::FireRate, &PlayerBalanceItem::FireRatePrice,
                         &PlayerBalanceItem::Hp,     &PlayerBalanceItem::HpPrice,     &PlayerBalanceItem::RegenHp,  &PlayerBalanceItem::RegenHpPrice};

const Field& FieldOf(P type) {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= static_cast<int>(std::size(kFields))) throw Engine::ArgumentOutOfRangeError("type");
    return kFields[i];
}

bool IsFloat(P type) { return std::holds_alternative<float PlayerBalanceItem::*>(FieldOf(type)); }

// Integer fields print without a fraction. The cast is 64-bit because a stored 2147483647 becomes
// 2147483648 as a float, which no longer fits in 32 bits.
std::string Shown(P type, float value) { return IsFloat(type) ? fmt::format("{}", value) : fmt::format("{}", static_cast<std::int64_t>(value)); }
}  // namespace

ENGINE_ENUM(P) {
    Engine::ReflectEnum<P>({{"Damage", P::Damage},
                            {"DamagePrice", P::DamagePrice},
                            {"FireRate", P::FireRate},
                            {"FireRatePrice", P::FireRatePrice},
                            {"Hp", P::Hp},
                            {"HpPrice", P::HpPrice},
                            {"RegenHp", P::RegenHp},
                            {"RegenHpPrice", P::RegenHpPrice}},
                           "Oskerra.Quorrin.UI.UIDevBalancePlayerEnum");
}

ENGINE_REFLECT(UIDevBalancePlayerItem, "Oskerra.Quorrin.UI.UIDevBalancePlayerItem") {
    r.Base<Trevalo::Utilities::MBWithLog>()
        .Field("_nameTxt", &UIDevBalancePlayerItem::_nameTxt)
        .Field("_inputField", &UIDevBalancePlayerItem::_inputField)
        .Field("_type", &UIDevBalancePlayerItem::_type);
}

// The type and table are checked before any member changes; the index is checked later, when
// ShowValue calls Row.
void UIDevBalancePlayerItem::SetLvlIndexAndType(int index, UIDevBalancePlayerEnum type, Engine::Object* config) {
    FieldOf(type);
    if (!DevBalance::PlayerRows(config)) throw Engine::ArgumentNullError("config");
    _currentLvlIndex.SetValue(index);
    _type = type;
    _config = config;
    ShowValue();
    // Dropping the earlier subscription keeps a reused row from handling each edit twice.
    _editBinding.Clear();
    if (Engine::InputField* input = _inputField.Get()) _editBinding.Add(input->OnEndEdit().Subscribe([this](const std::string& text) { OnEndEdit(text); }));
}

// The reference holds only until the table's vector is resized, so callers use it at once. With 10
// rows, indices 0 to 9 are accepted.
PlayerBalanceItem& UIDevBalancePlayerItem::Row() const {
    std::vector<PlayerBalanceItem>* rows = DevBalance::PlayerRows(_config.Get());
    if (!rows) throw Engine::NullReferenceError("The balance table of this row is gone.");
    const int index = _currentLvlIndex.Value();
    if (index < 0 || index >= static_cast<int>(rows->size()))
        throw Engine::IndexOutOfRangeError(fmt::format("Level {} has no row in the player balance table ({} rows).", index, rows->size()));
    return (*rows)[static_cast<std::size_t>(index)];
}

void UIDevBalancePlayerItem::ShowValue() {
    PlayerBalanceItem& row = Row();
    _value = std::visit([&](auto member) { return static_cast<float>(row.*member); }, FieldOf(_type));
    if (Engine::TextLabel* label = _nameTxt.Get()) label->SetText(Engine::EnumName(_type) + ": " + Shown(_type, _value));
}

void UIDevBalancePlayerItem::OnEndEdit(const std::string& text) {
    if (!_config) return;
    const std::string name = Engine::EnumName(_type);
    // Row is reached only after the text has parsed, so an empty box cannot raise its exceptions.
    const std::optional<float> written = DevBalance::ApplyEdit(text, name, _nameTxt.Get(), *this, [this](float value) {
        PlayerBalanceItem& row = Row();
        return std::visit(
            [&](auto member) {
                using V = std::remove_reference_t<decltype(row.*member)>;
                if constexpr (std::is_same_v<V, float>) row.*member = value;
                else row.*member = DevBalance::TruncateToInt(value);
                // Reads the field back, so the caller learns what was stored: "12.7" in
                // DamagePrice returns 12.
                return static_cast<float>(row.*member);
            },
            FieldOf(_type));
    });
    if (!written) return;
    _value = *written;
    // Replaces the typed number with the stored one, for example "DamagePrice: 12.7" with
    // "DamagePrice: 12".
    if (Engine::TextLabel* label = _nameTxt.Get()) label->SetText(name + ": " + Shown(_type, _value));
}

std::string UIDevBalancePlayerItem::Label() const { return _nameTxt ? _nameTxt->Text() : std::string(); }

// Enabling the row again does not restore the subscription; that takes another SetLvlIndexAndType.
void UIDevBalancePlayerItem::WhenDisabled() { _editBinding.Clear(); }

}  // namespace Oskerra::Quorrin::UI
