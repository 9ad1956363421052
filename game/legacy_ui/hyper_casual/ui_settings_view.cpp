#include "game/legacy_ui/hyper_casual/ui_settings_view.h"

#include "engine/platform/platform.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/legacy_ui/ui_click_actions.h"

namespace Oskerra::Quorrin::FrameworkUI::HyperCasual {

ENGINE_REFLECT(UISettingsView, "Oskerra.Quorrin.FrameworkUI.HyperCasual.UISettingsView") {
    r.Base<UIPopupView>()
        .Field("soundImage", &UISettingsView::_soundImage)
        .Field("soundIconOn", &UISettingsView::_soundIconOn)
        .Field("soundIconOff", &UISettingsView::_soundIconOff)
        .Field("isMute", &UISettingsView::_isMute)
        .Field("termsOfUseUrl", &UISettingsView::_termsOfUseUrl)
        .Field("privacyPolicyUrl", &UISettingsView::_privacyPolicyUrl);
}

namespace {
const bool kActions = UIClickActions::Register<UISettingsView>("ClickSoundButtonHandler", &UISettingsView::ClickSoundButtonHandler) &&
                      UIClickActions::Register<UISettingsView>("ClickTermsOfUseButtonHandler", &UISettingsView::ClickTermsOfUseButtonHandler) &&
                      UIClickActions::Register<UISettingsView>("ClickPrivacyPolicyButtonHandler", &UISettingsView::ClickPrivacyPolicyButtonHandler) &&
                      UIClickActions::Register<UISettingsView>("ClickHideSettingsButtonHandler", &UISettingsView::ClickHideSettingsButtonHandler) &&
                      UIClickActions::Register<UISettingsView>("UpdateSoundImage", &UISettingsView::UpdateSoundImage);
}

void UISettingsView::WhenEnabled() {
    (void)kActions;
    UpdateSoundImage();
}

void UISettingsView::UpdateSoundImage() {
    if (Engine::Image* image = _soundImage.Get()) image->SetSprite(_isMute ? _soundIconOff.Get() : _soundIconOn.Get());
}

void UISettingsView::ClickSoundButtonHandler() {
    _isMute = !_isMute;
    UpdateSoundImage();
}

void UISettingsView::ClickTermsOfUseButtonHandler() { Engine::Platform::Current().OpenUrl(_termsOfUseUrl); }
void UISettingsView::ClickPrivacyPolicyButtonHandler() { Engine::Platform::Current().OpenUrl(_privacyPolicyUrl); }
void UISettingsView::ClickHideSettingsButtonHandler() { Hide(); }

}  // namespace Oskerra::Quorrin::FrameworkUI::HyperCasual
