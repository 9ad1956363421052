/*
 * Makes the gameplay classes known to the engine in a single call with three steps: the reflected
 * types, the content checks, then the systems that are created automatically. The argument order
 * of that last step is the creation order, so moving a name there changes which system matches a
 * new entity first. A class left out of these lists is not registered by this function, even if
 * its own source file is complete.
 */
#include "game/gameplay/gameplay_types.h"

#include "engine/assets/content_validators.h"
#include "engine/core/reflection.h"
#include "framework/ecs/system_class.h"
#include "game/config/core_config.h"
#include "game/config/levels_config.h"
#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/components/c_bot.h"
#include "game/gameplay/components/c_bot_view.h"
#include "game/gameplay/components/c_bullet.h"
#include "game/gameplay/components/c_find_target.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_nav_mesh_movement.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/components/c_player_view.h"
#include "game/gameplay/components/c_target.h"
#include "game/gameplay/components/c_weapon.h"
#include "game/gameplay/combat_feedback_config.h"
#include "game/gameplay/config_templates.h"
#include "game/gameplay/currency_pack.h"
#include "game/gameplay/dynamic_difficulty.h"
#include "game/gameplay/dynamic_difficulty_config.h"
#include "game/gameplay/es_find_target.h"
#include "game/gameplay/es_nav_mesh_movement.h"
#include "game/gameplay/es_shooting.h"
#include "game/gameplay/health_canvas.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/mworld.h"
#include "game/gameplay/player_visibility_area.h"
#include "game/gameplay/time_controller.h"
#include "game/gameplay/wave_controller.h"

namespace Oskerra::Quorrin {

void RegisterGameplayTypes() {
    // Each class listed here has a reflection block of its own, such as the one in es_shooting.cpp
    // that names ESShooting. A plain helper like HitFlash has none and does not belong in the
    // list.
    Engine::RegisterReflected<
        Core::BotSpawner, Configs::CombatFeedbackConfig, Components::CBot, Components::CBotView, Components::CBullet, Components::CFindTarget,
        Components::CHealth, Components::CNavMeshMovement, Components::CPlayer, Components::CPlayerView,
        Components::CTarget, Components::CWeapon, Core::CurrencyPack, AppManagers::MDynamicDifficulty,
        Configs::DynamicDifficultyConfig, Systems::ESFindTarget, Systems::ESNavMeshMovement, Systems::ESShooting,
        Core::HealthCanvas, Core::LevelData, AppManagers::MGame, AppManagers::MWorld, Core::PlayerVisibilityArea,
        Core::TimeController, Core::WaveController>();

    // Edit-time checks (`quorrin content check`; --fix writes their corrections). The configuration
    // names its templates as plain roots; these report one without the component gameplay needs.
    Engine::ContentValidators::Register<Configs::DynamicDifficultyConfig>(
        [](Configs::DynamicDifficultyConfig& config, Engine::ValidationContext&) { config.Validate(); });
    // CoreConfig and LevelsConfig come from the config folder, but their checks are registered
    // here because they look for gameplay components on the templates. Both functions are passed
    // directly, while the check above needs a lambda because Validate takes no context.
    Engine::ContentValidators::Register<Configs::CoreConfig>(&Core::CheckPackTemplates);
    Engine::ContentValidators::Register<Configs::LevelsConfig>(&Core::CheckLevelTemplates);

    // The automatically created systems, in this order: targeting must match a new bot before
    // movement reads the target it chose.
    Trevalo::Core::ECS::SystemClasses::Register<Systems::ESFindTarget, Systems::ESNavMeshMovement, Systems::ESShooting>();
}

}  // namespace Oskerra::Quorrin
