#pragma once
// The legacy kit's manager of the small hyper-casual screen set: main menu, level failed, level
// passed, bonus gift and a settings pop-up, found by name among its screens. Its operations are
// click targets for legacy buttons ("Initialize", "ShowSettings").

#include "game/legacy_ui/ui_base_manager.h"

namespace Oskerra::Quorrin::FrameworkUI::HyperCasual {

class UIManager : public UIBaseManager {
    ENGINE_REFLECTED(UIManager)
public:
    /// Looks the five screens up by name ("MainMenuCanvas", "LevelFailedCanvas", "LevelPassedCanvas",
    /// "BonusGiftCanvas" and, for the settings, "SettungsCanvas"); a missing one stays null.
    void Initialize();
    /// Shows the settings screen (nothing when it was not found).
    void ShowSettings();

    UIBaseCanvas* MainMenuCanvas() const;
    UIBaseCanvas* LevelFailedCanvas() const;
    UIBaseCanvas* LevelPassedCanvas() const;
    UIBaseCanvas* BonusGiftCanvas() const;
    UIBaseCanvas* SettingsCanvas() const;

protected:
    /// The base start-up, then Initialize().
    void WhenCreated() override;

private:
    Engine::Handle<UIBaseCanvas> _mainMenuCanvas;
    Engine::Handle<UIBaseCanvas> _levelFailedCanvas;
    Engine::Handle<UIBaseCanvas> _levelPassedCanvas;
    Engine::Handle<UIBaseCanvas> _bonusGiftCanvas;
    Engine::Handle<UIBaseCanvas> _settingsCanvas;
};

}  // namespace Oskerra::Quorrin::FrameworkUI::HyperCasual
