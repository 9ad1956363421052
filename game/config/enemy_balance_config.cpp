/*
 * Describes the enemy table to reflection in two layers: a record for one wave's row, and the
 * asset whose Items is the list of those rows. Names and members are only paired here; no value is
 * checked or changed.
 */
#include "game/config/enemy_balance_config.h"

namespace Oskerra::Quorrin::Configs {

using E = EnemyBalanceItem;
ENGINE_RECORD(EnemyBalanceItem, "Oskerra.Quorrin.Configs.EnemyBalanceItem") {
    // The strings stand apart from the members: renaming a member leaves its string as it was, and
    // a new column needs both a member and its own Field call.
    r.Field("WaveNumber", &E::WaveNumber)
        .Field("RegularEnemyHealth", &E::RegularEnemyHealth)
        .Field("RegularEnemyDamage", &E::RegularEnemyDamage)
        .Field("RegularEnemySpeed", &E::RegularEnemySpeed)
        .Field("RegularEnemyCoinDrop", &E::RegularEnemyCoinDrop)
        .Field("FastEnemyHealth", &E::FastEnemyHealth)
        .Field("FastEnemyDamage", &E::FastEnemyDamage)
        .Field("FastEnemySpeed", &E::FastEnemySpeed)
        .Field("FastEnemyCoinDrop", &E::FastEnemyCoinDrop)
        .Field("BigEnemyHealth", &E::BigEnemyHealth)
        .Field("BigEnemyDamage", &E::BigEnemyDamage)
        .Field("BigEnemySpeed", &E::BigEnemySpeed)
        .Field("BigEnemyCoinDrop", &E::BigEnemyCoinDrop)
        .Field("BossEnemyHealth", &E::BossEnemyHealth)
        .Field("BossEnemyDamage", &E::BossEnemyDamage)
        .Field("BossEnemySpeed", &E::BossEnemySpeed)
        .Field("BossEnemyCoinDrop", &E::BossEnemyCoinDrop)
        .Field("TotalNumberOfEnemies", &E::TotalNumberOfEnemies)
        .Field("HealthIncrease", &E::HealthIncrease)
        .Field("RegularEnemiesNumber", &E::RegularEnemiesNumber)
        .Field("FastEnemiesNumber", &E::FastEnemiesNumber)
        .Field("BigEnemiesNumber", &E::BigEnemiesNumber)
        .Field("BossEnemiesNumber", &E::BossEnemiesNumber)
        .Field("WaveStartingCoins", &E::WaveStartingCoins);
}

// Rows carry no key: Items[0] serves the first wave whatever its WaveNumber holds.
ENGINE_REFLECT(EnemyBalanceConfig, "Oskerra.Quorrin.Configs.EnemyBalanceConfig") { r.Field("Items", &EnemyBalanceConfig::Items); }

}  // namespace Oskerra::Quorrin::Configs
