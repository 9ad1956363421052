/*
 * Keeps a mute flag and the icon that shows it in step, and passes the two link buttons on to the
 * platform and the hide button to the base pop-up.
 */
#include "game/legacy_ui/hyper_casual/ui_settings_view.h"

#include "engine/platform/platform.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace Oskerra::Quorrin::FrameworkUI::HyperCasual {

ENGINE_REFLECT(UISettingsView, "Oskerra.Quorrin.FrameworkUI.HyperCasual.UISettingsView") {
    // These keys are plain strings apart from the member names, so renaming a member does not
    // change its key.
    r.Base<UIPopupView>()
        .Field("soundImage", &UISettingsView::_soundImage)
        .Field("soundIconOn", &UISettingsView::_soundIconOn)
        .Field("soundIconOff", &UISettingsView::_soundIconOff)
        .Field("isMute", &UISettingsView::_isMute)
        .Field("termsOfUseUrl", &UISettingsView::_termsOfUseUrl)
        .Field("privacyPolicyUrl", &UISettingsView::_privacyPolicyUrl);
}

void UISettingsView::WhenEnabled() {
    // The flag is a reflected field and may not start as false, so the icon is set from it on
    // enabling.
    UpdateSoundImage();
}

void UISettingsView::UpdateSoundImage() {
    if (Engine::Image* image = _soundImage.Get()) image->SetSprite(_isMute ? _soundIconOff.Get() : _soundIconOn.Get());
}

void UISettingsView::ClickSoundButtonHandler() {
    _isMute = !_isMute;
    // Nothing watches the flag, so each flip has to refresh the icon itself.
    UpdateSoundImage();
}

void UISettingsView::ClickTermsOfUseButtonHandler() { Engine::Platform::Current().OpenUrl(_termsOfUseUrl); }
void UISettingsView::ClickPrivacyPolicyButtonHandler() { Engine::Platform::Current().OpenUrl(_privacyPolicyUrl); }
void UISettingsView::ClickHideSettingsButtonHandler() { Hide(); }

}  // namespace Oskerra::Quorrin::FrameworkUI::HyperCasual
