/*
 * Looks up five screens by name at creation and keeps handles to them, so the accessors and
 * ShowSettings() need no search of their own.
 */
#include "game/legacy_ui/hyper_casual/ui_manager.h"

#include "game/legacy_ui/ui_base_canvas.h"

namespace Oskerra::Quorrin::FrameworkUI::HyperCasual {

ENGINE_REFLECT(UIManager, "Oskerra.Quorrin.FrameworkUI.HyperCasual.UIManager") { r.Base<UIBaseManager>(); }

void UIManager::WhenCreated() {
    UIBaseManager::WhenCreated();
    Initialize();
}

void UIManager::Initialize() {
    // A repeated call, which a button bound to "Initialize" can cause, overwrites all five handles
    // with the current lookup results.
    _mainMenuCanvas = GetScreenByName("MainMenuCanvas");
    _levelFailedCanvas = GetScreenByName("LevelFailedCanvas");
    _levelPassedCanvas = GetScreenByName("LevelPassedCanvas");
    _bonusGiftCanvas = GetScreenByName("BonusGiftCanvas");
    _settingsCanvas = GetScreenByName("SettungsCanvas");
}

void UIManager::ShowSettings() {
    if (UIBaseCanvas* settings = _settingsCanvas.Get()) settings->Show();
}

// Like the other four accessors, this gives null when the lookup found no such screen, so callers
// have to check before use.
UIBaseCanvas* UIManager::MainMenuCanvas() const { return _mainMenuCanvas.Get(); }
UIBaseCanvas* UIManager::LevelFailedCanvas() const { return _levelFailedCanvas.Get(); }
UIBaseCanvas* UIManager::LevelPassedCanvas() const { return _levelPassedCanvas.Get(); }
UIBaseCanvas* UIManager::BonusGiftCanvas() const { return _bonusGiftCanvas.Get(); }
UIBaseCanvas* UIManager::SettingsCanvas() const { return _settingsCanvas.Get(); }

}  // namespace Oskerra::Quorrin::FrameworkUI::HyperCasual
