#pragma once
// The content checks of the configuration: ranges and presence that the round depends on. Content
// that loads but breaks one of them used to start and then stall the game (a wave of no length, an
// upgrade table with no row, a main scene whose configuration names no level); `quorrin content
// check` reports each with the file and the field's JSON path, and the game refuses to start on it
// with the same line. Registered by RegisterConfigTypes().

namespace Engine { class ValidationContext; }

namespace Oskerra::Quorrin {
namespace AppManagers { class MConfig; }
namespace Configs {
class CoreConfig;
class EnemyBalanceConfig;
class PlayerBalanceConfig;
class PlayerBalanceMenuConfig;
}  // namespace Configs

namespace ConfigChecks {

/// Wave timing (a wave longer than 0 s, a pause of 0 s or more) and the spawn ring (radii of 0 or
/// more, the inner one not beyond the outer one).
void CheckCore(Configs::CoreConfig& config, Engine::ValidationContext& context);
/// At least one row (one wave); per row no negative bot count, a health above 0 and no negative
/// damage, speed or coin drop for every kind.
void CheckEnemyBalance(Configs::EnemyBalanceConfig& config, Engine::ValidationContext& context);
/// At least one row (the row before any purchase); no negative increment or price.
void CheckPlayerBalance(Configs::PlayerBalanceConfig& config, Engine::ValidationContext& context);
/// At least one row (the tower's stats at level 0); health and fire rate above 0, no negative damage,
/// regeneration or price.
void CheckPlayerMenuBalance(Configs::PlayerBalanceMenuConfig& config, Engine::ValidationContext& context);
/// The configuration manager of the main scene names the core, level and developer configurations
/// (without them it never registers and everything waiting for it stalls), and its level list is
/// not empty.
void CheckConfigManager(AppManagers::MConfig& manager, Engine::ValidationContext& context);

}  // namespace ConfigChecks
}  // namespace Oskerra::Quorrin
