/*
 * Connects the screens to the rest of the program at start-up. It registers their reflected types,
 * adds the content check for icons, and installs the object through which gameplay opens its
 * windows. Gameplay sees only the RoundScreens interface, so it needs no knowledge of the window
 * classes.
 */
#include "game/screens/screens_types.h"

#include "engine/assets/content_validators.h"
#include "engine/core/reflection.h"
#include "game/config/installed.h"
#include "game/screens/round_windows.h"
#include "game/screens/ui_canvas_aspect_match.h"
#include "game/screens/ui_dev_balance_enemy_item.h"
#include "game/screens/ui_dev_balance_panel.h"
#include "game/screens/ui_dev_balance_player_item.h"
#include "game/screens/ui_dev_balance_player_tab.h"
#include "game/screens/ui_dev_balance_tab.h"
#include "game/screens/ui_dev_panel.h"
#include "game/screens/ui_icon.h"
#include "game/screens/ui_player_stat_element.h"
#include "game/screens/ui_player_stat_enum.h"
#include "game/screens/ui_reward_animator.h"
#include "game/screens/ui_reward_fx.h"
#include "game/screens/ui_safe_area.h"
#include "game/screens/uip_dev_button.h"
#include "game/screens/uip_indicators.h"
#include "game/screens/uip_joystick.h"
#include "game/screens/uip_pause_panel.h"
#include "game/screens/uip_statistics.h"
#include "game/screens/uip_round_progress.h"
#include "game/screens/uip_settings.h"
#include "game/screens/uiw_gameplay.h"
#include "game/screens/uiw_main.h"
#include "game/screens/uiw_round_end.h"

namespace Oskerra::Quorrin {

void RegisterScreensTypes() {
    // The list is kept by hand, and enums such as UIDevBalanceEnemyEnum stand in it beside the
    // classes that use them. A new reflected screen type has to be added here to be registered by
    // this call.
    Engine::RegisterReflected<UI::UICanvasAspectMatch, UI::UIDevBalanceEnemyItem, UI::UIDevBalanceEnemyEnum,
                              UI::UIDevBalancePanel, UI::UIDevBalanceTabEnum, UI::UIDevBalancePlayerItem,
                              UI::UIDevBalancePlayerEnum, UI::UIDevBalancePlayerTab, UI::UIDevBalanceTab,
                              UI::UIDevPanel, UI::UIIcon, UI::UIPlayerStatElement, UI::UIPlayerStatEnum, UIRewardAnimator,
                              UIRewardFX, UI::UISafeArea, UI::UIPDevButton, UI::UIPLevelIndicator,
                              UI::UIPMoneyIndicator, UI::UIElementJoystick, UI::UIPJoystick, UI::UIPPausePanel, UI::UIPStatistics,
                              UI::UIPRoundProgress, UI::UIPSettings, UI::UIWGameplay, UI::UIWMain, UI::UIWRoundEnd>();

    Engine::ContentValidators::Register<UI::UIIcon>(&UI::UIIcon::Check);

    // A function static is built on the first call and lives until the program ends, so the
    // installed object outlasts this function. A repeated call installs the same object again.
    static UI::RoundWindows roundWindows;
    Installed<AppManagers::RoundScreens>::Install(roundWindows);
}

}  // namespace Oskerra::Quorrin
