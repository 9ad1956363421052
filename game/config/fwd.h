#pragma once
// Declarations only, for headers that name the configuration and player data without using them.

namespace Oskerra::Quorrin::AppManagers {
class MConfig;  ///< the configuration assets, resolved once at start
class MData;    ///< the player's persistent values
}  // namespace Oskerra::Quorrin::AppManagers

namespace Oskerra::Quorrin::Configs {
class CoreConfig;           ///< core tuning: packs, spawn ring, wave timing
class LevelsConfig;         ///< the level list and what follows its end
class DevConfig;            ///< the developer tools' switches
class EnemyBalanceConfig;   ///< the enemy table, by wave
class PlayerBalanceConfig;  ///< the in-round upgrade table
struct EnemyBalanceItem;    ///< one row of the enemy table
struct PlayerBalanceItem;   ///< one row of an upgrade table
}  // namespace Oskerra::Quorrin::Configs
