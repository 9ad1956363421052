#pragma once
// The enemy balance table: row i is the wave with zero-based index i. Generated from
// content/balance/EnemyBalanceConfig.csv by `quorrin content import-balance`.

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace Oskerra::Quorrin::Configs {

/// One wave's bot stats and counts. Rows are looked up by position; WaveNumber, TotalNumberOfEnemies,
/// HealthIncrease and WaveStartingCoins are authoring columns the round does not read.
struct EnemyBalanceItem {
    ENGINE_REFLECTED_RECORD(EnemyBalanceItem)
    std::int32_t WaveNumber = 0;
    std::int32_t RegularEnemyHealth = 0;
    float RegularEnemyDamage = 0;
    float RegularEnemySpeed = 0;
    std::int32_t RegularEnemyCoinDrop = 0;
    std::int32_t FastEnemyHealth = 0;
    float FastEnemyDamage = 0;
    float FastEnemySpeed = 0;
    std::int32_t FastEnemyCoinDrop = 0;
    std::int32_t BigEnemyHealth = 0;
    float BigEnemyDamage = 0;
    float BigEnemySpeed = 0;
    std::int32_t BigEnemyCoinDrop = 0;
    std::int32_t BossEnemyHealth = 0;
    float BossEnemyDamage = 0;
    float BossEnemySpeed = 0;
    std::int32_t BossEnemyCoinDrop = 0;
    std::int32_t TotalNumberOfEnemies = 0;
    std::int32_t HealthIncrease = 0;
    std::int32_t RegularEnemiesNumber = 0;
    std::int32_t FastEnemiesNumber = 0;
    std::int32_t BigEnemiesNumber = 0;
    std::int32_t BossEnemiesNumber = 0;
    std::int32_t WaveStartingCoins = 0;
};

class EnemyBalanceConfig : public Engine::Object {
    ENGINE_REFLECTED(EnemyBalanceConfig)
public:
    std::vector<EnemyBalanceItem> Items;
};

}  // namespace Oskerra::Quorrin::Configs
