/*
 * Registers one row type and the two tables built from it, the in-round one and the menu one.
 */
#include "game/config/player_balance_config.h"

namespace Oskerra::Quorrin::Configs {

using P = PlayerBalanceItem;
// Both tables share this record, so a column added or renamed here changes the two together.
ENGINE_RECORD(PlayerBalanceItem, "Oskerra.Quorrin.Configs.PlayerBalanceItem") {
    r.Field("Level", &P::Level)
        .Field("Damage", &P::Damage)
        .Field("DamagePrice", &P::DamagePrice)
        .Field("FireRate", &P::FireRate)
        .Field("FireRatePrice", &P::FireRatePrice)
        .Field("Hp", &P::Hp)
        .Field("HpPrice", &P::HpPrice)
        .Field("RegenHp", &P::RegenHp)
        .Field("RegenHpPrice", &P::RegenHpPrice);
}

ENGINE_REFLECT(PlayerBalanceConfig, "Oskerra.Quorrin.Configs.PlayerBalanceConfig") { r.Field("Items", &PlayerBalanceConfig::Items); }
// Same layout as the table above, but its own type and name, which keeps the two assets distinct.
ENGINE_REFLECT(PlayerBalanceMenuConfig, "Oskerra.Quorrin.Configs.PlayerBalanceMenuConfig") {
    r.Field("Items", &PlayerBalanceMenuConfig::Items);
}

}  // namespace Oskerra::Quorrin::Configs
