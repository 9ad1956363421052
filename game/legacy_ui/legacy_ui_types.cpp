/*
 * Makes the legacy kit usable by name in two steps: it registers the kit's component types with
 * the engine's reflection, then ties method names to member functions of the hyper-casual manager
 * and settings pop-up, so that a button's click can be directed to them by text. A new component
 * or click handler of the kit has to be added to the matching list here.
 */
#include "game/legacy_ui/legacy_ui_types.h"

#include "engine/core/reflection.h"
#include "engine/ui/rect_transform.h"  // declared only by ui_vertical_movement.h, whose inline checks need it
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

namespace Oskerra::Quorrin {

void RegisterLegacyUiTypes() {
    // UIPopupSimpleScaling is the one type listed from outside the Oskerra namespaces, hence its
    // full path from the global namespace.
    Engine::RegisterReflected<
        FrameworkUI::HyperCasual::UIManager, FrameworkUI::HyperCasual::UISettingsView, FrameworkUI::UIBaseCanvas,
        FrameworkUI::UIBaseManager, FrameworkUI::UIBaseParticles, FrameworkUI::UIBaseView, FrameworkUI::UIPanelView,
        FrameworkUI::UIPopupView, FrameworkUI::UIButton, FrameworkUI::UIButtonTransition,
        FrameworkUI::UIButtonPressedTransition, FrameworkUI::UIButtonScaleTransition, FrameworkUI::UIClickBinding,
        FrameworkUI::UILoopTween, FrameworkUI::UIAnchorPositionTween, FrameworkUI::UIRotateTween,
        FrameworkUI::UIScaleTween, FrameworkUI::UIPanelSimpleMoving, FrameworkUI::UIPanelSimpleScaling,
        FrameworkUI::UIPopupSimpleMoving, ::Velmok::FrameworkUI::UIPopupSimpleScaling,
        FrameworkUI::UIVerticalMovementInDifferentDirections,
        FrameworkUI::UIVerticalMovementInDifferentDirectionsWithFadingCenter, FrameworkUI::UIViewTransition,
        FrameworkUI::UltraWideScreenSupport, FrameworkUI::SafeArea>();

    // Click targets of the kit's buttons, by the method names content gives.
    using FrameworkUI::UIClickActions;
    using FrameworkUI::HyperCasual::UISettingsView;
    // The compiler checks the member pointer but not the text beside it: renaming the method
    // forces a change to the pointer, while the string has to stay as content spells it.
    UIClickActions::Register<FrameworkUI::HyperCasual::UIManager>("Initialize",
                                                                   &FrameworkUI::HyperCasual::UIManager::Initialize);
    // Opening and closing go through different classes: the manager shows the settings screen, and
    // the pop-up hides itself through ClickHideSettingsButtonHandler.
    UIClickActions::Register<FrameworkUI::HyperCasual::UIManager>("ShowSettings",
                                                                   &FrameworkUI::HyperCasual::UIManager::ShowSettings);
    // Flips the mute flag and then refreshes the icon, so a button needs just this one target for
    // the sound switch.
    UIClickActions::Register<UISettingsView>("ClickSoundButtonHandler", &UISettingsView::ClickSoundButtonHandler);
    UIClickActions::Register<UISettingsView>("ClickTermsOfUseButtonHandler", &UISettingsView::ClickTermsOfUseButtonHandler);
    UIClickActions::Register<UISettingsView>("ClickPrivacyPolicyButtonHandler",
                                             &UISettingsView::ClickPrivacyPolicyButtonHandler);
    UIClickActions::Register<UISettingsView>("ClickHideSettingsButtonHandler",
                                             &UISettingsView::ClickHideSettingsButtonHandler);
    // Also a target by itself: it redraws the icon from the current flag without flipping it, so
    // repeated clicks change nothing further.
    UIClickActions::Register<UISettingsView>("UpdateSoundImage", &UISettingsView::UpdateSoundImage);
}

}  // namespace Oskerra::Quorrin
