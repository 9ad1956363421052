#include "game/game_types.h"

#include "engine/assets/content_validators.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "framework/ecs/system_class.h"
#include "framework/framework_types.h"
#include "game/app/app_core.h"
#include "game/app/app_loader.h"
#include "game/app/app_parameters.h"
#include "game/app/core_config.h"
#include "game/app/dev_config.h"
#include "game/app/enemy_balance_config.h"
#include "game/app/levels_config.h"
#include "game/app/mconfig.h"
#include "game/app/mdata.h"
#include "game/app/open_main_menu_operation.h"
#include "game/app/player_balance_config.h"
#include "game/app/preload_operation.h"
#include "game/app/show_rate_us_operation.h"
#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/bot_unit_type.h"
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
#include "game/gameplay/currency_pack.h"
#include "game/gameplay/currency_type.h"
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
#include "game/legacy_ui/hyper_casual/ui_manager.h"
#include "game/legacy_ui/hyper_casual/ui_settings_view.h"
#include "game/legacy_ui/ui_base_canvas.h"
#include "game/legacy_ui/ui_base_manager.h"
#include "game/legacy_ui/ui_base_particles.h"
#include "game/legacy_ui/ui_base_view.h"
#include "game/legacy_ui/ui_button.h"
#include "game/legacy_ui/ui_button_transition.h"
#include "game/legacy_ui/ui_click_actions.h"
#include "game/legacy_ui/ui_loop_tweens.h"
#include "game/legacy_ui/ui_panel_simple_moving.h"
#include "game/legacy_ui/ui_panel_simple_scaling.h"
#include "game/legacy_ui/ui_popup_simple_moving.h"
#include "game/legacy_ui/ui_popup_simple_scaling.h"
#include "game/legacy_ui/ui_vertical_movement.h"
#include "game/legacy_ui/ui_view_transition.h"
#include "game/legacy_ui/ultra_wide_screen_support.h"
#include "game/presentation/c_color_scheme_picture_color.h"
#include "game/presentation/c_color_scheme_picture_sprite.h"
#include "game/presentation/color_scheme.h"
#include "game/presentation/color_schemes_config.h"
#include "game/presentation/color_schemes_types.h"
#include "game/presentation/cs_color_scheme_picture_color.h"
#include "game/presentation/cs_color_scheme_picture_sprite.h"
#include "game/presentation/mcamera.h"
#include "game/presentation/mcolor_schemes.h"
#include "game/presentation/msound.h"
#include "game/presentation/mtutorial.h"
#include "game/presentation/mvibrations.h"
#include "game/presentation/sound_types.h"
#include "game/presentation/sounds_config.h"
#include "game/presentation/ui_tutorial_step.h"
#include "game/presentation/vibrations_config.h"
#include "game/presentation/vibrations_types.h"
#include "game/screens/ui_canvas_aspect_match.h"
#include "game/screens/ui_dev_balance_enemy_item.h"
#include "game/screens/ui_dev_balance_panel.h"
#include "game/screens/ui_dev_balance_player_item.h"
#include "game/screens/ui_dev_balance_player_tab.h"
#include "game/screens/ui_dev_balance_tab.h"
#include "game/screens/ui_dev_panel.h"
#include "game/screens/ui_player_stat_element.h"
#include "game/screens/ui_player_stat_enum.h"
#include "game/screens/ui_reward_animator.h"
#include "game/screens/ui_reward_fx.h"
#include "game/screens/ui_safe_area.h"
#include "game/screens/uip_dev_button.h"
#include "game/screens/uip_indicators.h"
#include "game/screens/uip_joystick.h"
#include "game/screens/uip_pause_panel.h"
#include "game/screens/uip_round_progress.h"
#include "game/screens/uip_settings.h"
#include "game/screens/uiw_gameplay.h"
#include "game/screens/uiw_main.h"
#include "game/screens/uiw_round_end.h"

namespace Oskerra::Quorrin {

void RegisterGameTypes() {
    Trevalo::RegisterFrameworkTypes();
    // app
    Engine::RegisterReflected<
        AppCore::AppCore, AppCore::AppLoader, AppCore::AppParameters, Configs::CoreConfig, Configs::DevConfig,
        Configs::EnemyBalanceConfig, Configs::EnemyBalanceItem, Configs::LevelsConfig,
        Configs::LevelsConfig::OnAllCompletedChoose, AppManagers::MConfig, AppManagers::MData,
        AppOperations::OpenMainMenuOperation, Configs::PlayerBalanceConfig, Configs::PlayerBalanceMenuConfig,
        Configs::PlayerBalanceItem, AppOperations::PreloadOperation, AppOperations::ShowRateUsOperation>();
    // gameplay
    Engine::RegisterReflected<
        Core::BotSpawner, BotUnitType, CurrencyType, Components::CBot, Components::CBotView,
        Components::CBullet, Components::CFindTarget, Components::CHealth, Components::CNavMeshMovement,
        Components::CPlayer, Components::CPlayerView, Components::CTarget, Components::CWeapon,
        Core::CurrencyPack, AppManagers::MDynamicDifficulty, Configs::DynamicDifficultyConfig,
        Systems::ESFindTarget, Systems::ESNavMeshMovement, Systems::ESShooting, Core::HealthCanvas,
        Core::LevelData, AppManagers::MGame, AppManagers::MWorld, Core::PlayerVisibilityArea,
        Core::TimeController, Core::WaveController>();
    // presentation
    Engine::RegisterReflected<
        Components::CColorSchemePictureColor, Components::CColorSchemePictureSprite, Configs::ColorScheme,
        Configs::MaterialColor, Configs::ColorSchemes, Configs::ColorSchemeChangeLogic,
        Configs::ColorSchemesConfig, Systems::CSColorSchemePictureColor, Systems::CSColorSchemePictureSprite,
        AppManagers::MCamera, AppManagers::MColorSchemes, AppManagers::MSound, AppManagers::MTutorial,
        AppManagers::MVibrations, Configs::SoundsConfig, Configs::AudioClipParameters, Configs::SoundTypes,
        Configs::MusicTypes, UI::UITutorialStep, Configs::VibrationsConfig, Configs::VibrationParameters,
        Configs::VibrationsTypes>();
    // screens
    Engine::RegisterReflected<UI::UICanvasAspectMatch, UI::UIDevBalanceEnemyItem, UI::UIDevBalanceEnemyEnum,
                              UI::UIDevBalancePanel, UI::UIDevBalanceTabEnum, UI::UIDevBalancePlayerItem,
                              UI::UIDevBalancePlayerEnum, UI::UIDevBalancePlayerTab, UI::UIDevBalanceTab,
                              UI::UIDevPanel, UI::UIPlayerStatElement, UI::UIPlayerStatEnum, UIRewardAnimator,
                              UIRewardFX, UI::UISafeArea, UI::UIPDevButton, UI::UIPLevelIndicator,
                              UI::UIPMoneyIndicator, UI::UIElementJoystick, UI::UIPJoystick,
                              UI::UIPPausePanel, UI::UIPRoundProgress, UI::UIPSettings, UI::UIWGameplay,
                              UI::UIWMain, UI::UIWRoundEnd>();
    // legacy_ui
    Engine::RegisterReflected<
        FrameworkUI::HyperCasual::UIManager, FrameworkUI::HyperCasual::UISettingsView,
        FrameworkUI::UIBaseCanvas, FrameworkUI::UIBaseManager, FrameworkUI::UIBaseParticles,
        FrameworkUI::UIBaseView, FrameworkUI::UIPanelView, FrameworkUI::UIPopupView, FrameworkUI::UIButton,
        FrameworkUI::UIButtonTransition, FrameworkUI::UIButtonPressedTransition,
        FrameworkUI::UIButtonScaleTransition, FrameworkUI::UIClickBinding, FrameworkUI::UILoopTween,
        FrameworkUI::UIAnchorPositionTween, FrameworkUI::UIRotateTween, FrameworkUI::UIScaleTween,
        FrameworkUI::UIPanelSimpleMoving, FrameworkUI::UIPanelSimpleScaling, FrameworkUI::UIPopupSimpleMoving,
        ::Velmok::FrameworkUI::UIPopupSimpleScaling, FrameworkUI::UIVerticalMovementInDifferentDirections,
        FrameworkUI::UIVerticalMovementInDifferentDirectionsWithFadingCenter, FrameworkUI::UIViewTransition,
        FrameworkUI::UltraWideScreenSupport, FrameworkUI::SafeArea>();

    // Edit-time checks of the configuration assets (`quorrin content check`; --fix writes their corrections).
    Engine::ContentValidators::Register<Configs::LevelsConfig>(&Configs::LevelsConfig::Check);
    Engine::ContentValidators::Register<Configs::ColorScheme>(
        [](Configs::ColorScheme& scheme, Engine::ValidationContext&) { scheme.Validate(); });
    Engine::ContentValidators::Register<Configs::DynamicDifficultyConfig>(
        [](Configs::DynamicDifficultyConfig& config, Engine::ValidationContext&) { config.Validate(); });

    // The game's automatically created systems, in this order: targeting must match a new bot before
    // movement reads the target it chose.
    Trevalo::Core::ECS::SystemClasses::Register<Systems::ESFindTarget, Systems::ESNavMeshMovement,
                                                Systems::ESShooting>();

    // Click targets of the legacy kit's buttons, by the method names content gives.
    using FrameworkUI::UIClickActions;
    using FrameworkUI::HyperCasual::UISettingsView;
    UIClickActions::Register<FrameworkUI::HyperCasual::UIManager>(
        "Initialize", &FrameworkUI::HyperCasual::UIManager::Initialize);
    UIClickActions::Register<FrameworkUI::HyperCasual::UIManager>(
        "ShowSettings", &FrameworkUI::HyperCasual::UIManager::ShowSettings);
    UIClickActions::Register<UISettingsView>("ClickSoundButtonHandler",
                                             &UISettingsView::ClickSoundButtonHandler);
    UIClickActions::Register<UISettingsView>("ClickTermsOfUseButtonHandler",
                                             &UISettingsView::ClickTermsOfUseButtonHandler);
    UIClickActions::Register<UISettingsView>("ClickPrivacyPolicyButtonHandler",
                                             &UISettingsView::ClickPrivacyPolicyButtonHandler);
    UIClickActions::Register<UISettingsView>("ClickHideSettingsButtonHandler",
                                             &UISettingsView::ClickHideSettingsButtonHandler);
    UIClickActions::Register<UISettingsView>("UpdateSoundImage", &UISettingsView::UpdateSoundImage);
}

}  // namespace Oskerra::Quorrin
