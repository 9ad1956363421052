/*
 * Makes the configuration types known to the engine in one call: first their reflection, then the
 * check functions that go with some of them. Each check is registered under the type it takes,
 * which ties a loaded asset to its rules.
 */
#include "game/config/config_types.h"

#include "engine/assets/content_validators.h"
#include "engine/core/reflection.h"
#include "game/config/app_parameters.h"
#include "game/config/bot_unit_type.h"
#include "game/config/config_checks.h"
#include "game/config/core_config.h"
#include "game/config/currency_type.h"
#include "game/config/dev_config.h"
#include "game/config/enemy_balance_config.h"
#include "game/config/levels_config.h"
#include "game/config/mconfig.h"
#include "game/config/mdata.h"
#include "game/config/player_balance_config.h"
#include "game/config/run_history.h"

namespace Oskerra::Quorrin {

void RegisterConfigTypes() {
    // A new configuration type needs its own reflection body and a place in this list; the
    // enumerations and nested row types are named here as well.
    Engine::RegisterReflected<AppCore::AppParameters, BotUnitType, CurrencyType, Configs::CoreConfig, Configs::DevConfig,
                              Configs::EnemyBalanceConfig, Configs::EnemyBalanceItem, Configs::LevelsConfig,
                              Configs::LevelsConfig::OnAllCompletedChoose, AppManagers::MConfig, AppManagers::MData,
                              Configs::PlayerBalanceConfig, Configs::PlayerBalanceMenuConfig, Configs::PlayerBalanceItem,
                              AppManagers::RunRecord, AppManagers::RunTotals, AppManagers::RunHistoryData>();

    // Edit-time checks (`quorrin content check`; --fix writes their corrections).
    Engine::ContentValidators::Register<Configs::LevelsConfig>(&Configs::LevelsConfig::Check);
    // Ranges and presence the round depends on; the game refuses to start on any of them.
    Engine::ContentValidators::Register<Configs::CoreConfig>(&ConfigChecks::CheckCore);
    // The row types have no check of their own; their values are tested through the table that
    // holds them.
    Engine::ContentValidators::Register<Configs::EnemyBalanceConfig>(&ConfigChecks::CheckEnemyBalance);
    Engine::ContentValidators::Register<Configs::PlayerBalanceConfig>(&ConfigChecks::CheckPlayerBalance);
    // Both player tables share a row type but not their limits, so each table type gets its own
    // function.
    Engine::ContentValidators::Register<Configs::PlayerBalanceMenuConfig>(&ConfigChecks::CheckPlayerMenuBalance);
    Engine::ContentValidators::Register<AppManagers::MConfig>(&ConfigChecks::CheckConfigManager);
}

}  // namespace Oskerra::Quorrin
