#pragma once
// The hyper-casual settings pop-up: a sound switch that only flips its own icon, links to the terms
// of use and the privacy policy opened in the system browser, and a hide button. Its handlers are
// click targets for legacy buttons.

#include <string>

#include "engine/render/fwd.h"
#include "engine/ui/fwd.h"
#include "game/legacy_ui/ui_base_view.h"

namespace Oskerra::Quorrin::FrameworkUI::HyperCasual {

class UISettingsView : public UIPopupView {
    ENGINE_REFLECTED(UISettingsView)
public:
    /// Flips the mute switch and updates the icon; nothing else hears of it.
    void ClickSoundButtonHandler();
    void ClickTermsOfUseButtonHandler();
    void ClickPrivacyPolicyButtonHandler();
    /// Hides the pop-up.
    void ClickHideSettingsButtonHandler();
    /// The off icon while muted, the on icon otherwise (nothing without an image).
    void UpdateSoundImage();
    bool IsMute() const { return _isMute; }

protected:
    void WhenEnabled() override;

private:
    Engine::Handle<Engine::Image> _soundImage;
    Engine::Handle<Engine::Sprite> _soundIconOn;
    Engine::Handle<Engine::Sprite> _soundIconOff;
    bool _isMute = false;
    std::string _termsOfUseUrl = "https://quorrin.example/terms";
    std::string _privacyPolicyUrl = "https://quorrin.example/privacy";
};

}  // namespace Oskerra::Quorrin::FrameworkUI::HyperCasual
