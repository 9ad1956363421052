/*
 * Runs the balance editor's panel, which shows one of three tabs at a time. Show and the tab
 * buttons all go through SetTab, which records the choice, tints the buttons, switches the tab
 * objects and sets the chosen tab to index 0. The click subscriptions last from WhenEnabled to
 * WhenDisabled. Buttons and tabs left unset are skipped.
 */
#include "game/screens/ui_dev_balance_panel.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "framework/utilities/ui_extensions/button_stream_extension.h"
#include "game/screens/ui_dev_balance_player_tab.h"
#include "game/screens/ui_dev_balance_tab.h"

namespace Oskerra::Quorrin::UI {

namespace {

// Green marks the selected button and white the others; the colour replaces whatever the image
// had. A button without an Image on its own object is left alone.
void Tint(Engine::Button* button, bool selected) {
    if (!button) return;
    if (auto* image = button->GetComponent<Engine::Image>()) image->SetColor(selected ? Engine::Color{0, 1, 0, 1} : Engine::Color{1, 1, 1, 1});
}

// Switches the whole object that carries the component, not the component alone.
void SetActive(Engine::Component* c, bool active) {
    if (c) c->GetSceneObject().SetActive(active);
}
}  // namespace

ENGINE_ENUM(UIDevBalanceTabEnum) {
    Engine::ReflectEnum<UIDevBalanceTabEnum>({{"Enemy", UIDevBalanceTabEnum::Enemy},
                                              {"PlayerMenu", UIDevBalanceTabEnum::PlayerMenu},
                                              {"Player", UIDevBalanceTabEnum::Player}},
                                             "Oskerra.Quorrin.UI.UIDevBalanceTabEnum");
}

ENGINE_REFLECT(UIDevBalancePanel, "Oskerra.Quorrin.UI.UIDevBalancePanel") {
    r.Base<Trevalo::Utilities::MBWithLog>()
        .Field("_closeBtn", &UIDevBalancePanel::_closeBtn)
        .Field("_enemyBalanceBtn", &UIDevBalancePanel::_enemyBalanceBtn)
        .Field("_playerMenuBalanceBtn", &UIDevBalancePanel::_playerMenuBalanceBtn)
        .Field("_playerBalanceBtn", &UIDevBalancePanel::_playerBalanceBtn)
        .Field("_enemyTab", &UIDevBalancePanel::_enemyTab)
        .Field("_playerMenuTab", &UIDevBalancePanel::_playerMenuTab)
        .Field("_playerTab", &UIDevBalancePanel::_playerTab);
}

// Opening starts at the enemy tab, whichever tab was chosen before the panel was hidden.
void UIDevBalancePanel::Show() {
    GetSceneObject().SetActive(true);
    SetTab(UIDevBalanceTabEnum::Enemy);
}

void UIDevBalancePanel::Hide() { GetSceneObject().SetActive(false); }

void UIDevBalancePanel::WhenEnabled() {
    using Trevalo::Core::Extensions::ButtonStreamExtension;
    // Closing is throttled with 0.5 and the tab buttons with 0.1, so tabs can be switched in
    // quicker succession.
    if (Engine::Button* b = _closeBtn.Get()) _lifetimeDisposables.Add(ButtonStreamExtension::OnThrottledClickAsObservable(b, 0.5f).Subscribe([this] { Hide(); }));
    const std::pair<Engine::Button*, UIDevBalanceTabEnum> tabs[] = {{_enemyBalanceBtn.Get(), UIDevBalanceTabEnum::Enemy},
                                                                     {_playerMenuBalanceBtn.Get(), UIDevBalanceTabEnum::PlayerMenu},
                                                                     {_playerBalanceBtn.Get(), UIDevBalanceTabEnum::Player}};
    // The type is copied into the handler because the array and the loop variables are gone by the
    // time a click arrives.
    for (auto [button, type] : tabs)
        if (button) _lifetimeDisposables.Add(ButtonStreamExtension::OnThrottledClickAsObservable(button, 0.1f).Subscribe([this, type = type] { SetTab(type); }));
}

void UIDevBalancePanel::WhenDisabled() {
    SetActive(_enemyTab.Get(), false);
    // WhenEnabled adds a full set of subscriptions each time, so without this every reopening
    // would make one click run its handler once more.
    _lifetimeDisposables.Clear();
}

void UIDevBalancePanel::SetTab(UIDevBalanceTabEnum type) {
    // The check comes before any change, so an unknown value leaves the current tab, tints and
    // objects as they were.
    if (type != UIDevBalanceTabEnum::Enemy && type != UIDevBalanceTabEnum::PlayerMenu && type != UIDevBalanceTabEnum::Player)
        throw Engine::ArgumentOutOfRangeError("type");
    _tabType = type;
    Tint(_enemyBalanceBtn.Get(), type == UIDevBalanceTabEnum::Enemy);
    Tint(_playerMenuBalanceBtn.Get(), type == UIDevBalanceTabEnum::PlayerMenu);
    Tint(_playerBalanceBtn.Get(), type == UIDevBalanceTabEnum::Player);
    // All three tabs are set on each call, so the result does not depend on which of them was
    // active before.
    SetActive(_enemyTab.Get(), type == UIDevBalanceTabEnum::Enemy);
    SetActive(_playerMenuTab.Get(), type == UIDevBalanceTabEnum::PlayerMenu);
    SetActive(_playerTab.Get(), type == UIDevBalanceTabEnum::Player);
    // The chosen tab gets its index after its object is activated. This also happens when the
    // selected button is pressed again: a tab moved to another wave or level goes back to 0.
    switch (type) {
        case UIDevBalanceTabEnum::Enemy:
            if (_enemyTab) _enemyTab->SetWave(0);
            break;
        case UIDevBalanceTabEnum::PlayerMenu:
            if (_playerMenuTab) _playerMenuTab->SetLevel(0);
            break;
        case UIDevBalanceTabEnum::Player:
            if (_playerTab) _playerTab->SetLevel(0);
            break;
    }
}

}  // namespace Oskerra::Quorrin::UI
