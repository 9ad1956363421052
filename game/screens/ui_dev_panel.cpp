/*
 * Connects the developer buttons to the player's stored data. Creation starts Bind, which waits
 * for MData, keeps a handle to it and only then subscribes the buttons, so clicks do nothing
 * before that. The subscriptions are not tied to enabling, so hiding and showing the panel needs
 * no new binding.
 */
#include "game/screens/ui_dev_panel.h"

#include "engine/async/awaitables.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "framework/managers/managers.h"
#include "framework/utilities/saturating.h"
#include "game/config/mdata.h"

namespace Oskerra::Quorrin::UI {

ENGINE_REFLECT(UIDevPanel, "Oskerra.Quorrin.UI.UIDevPanel") {
    r.Base<Trevalo::Utilities::MBWithLog>()
        .Field("_addMoneyBtn", &UIDevPanel::_addMoneyBtn)
        .Field("_addGemsBtn", &UIDevPanel::_addGemsBtn)
        .Field("_hideBtn", &UIDevPanel::_hideBtn)
        .Field("_mainMenuBtn", &UIDevPanel::_mainMenuBtn);
}

void UIDevPanel::WhenCreated() { Bind().Forget(); }

Engine::Task<> UIDevPanel::Bind() {
    AppManagers::MData* data = co_await Trevalo::Core::ManagersCore::Managers::ResolveAsync<AppManagers::MData>();
    // Without the data no button is bound, not even the hide button.
    if (!data) co_return;
    _data = data;
    if (Engine::Button* b = _addMoneyBtn.Get()) _bindings.Add(b->OnClick().Subscribe([this] { AddMoney(); }));
    if (Engine::Button* b = _addGemsBtn.Get()) _bindings.Add(b->OnClick().Subscribe([this] { AddGems(); }));
    if (Engine::Button* b = _hideBtn.Get()) _bindings.Add(b->OnClick().Subscribe([this] { Hide(); }));
    if (Engine::Button* b = _mainMenuBtn.Get()) _bindings.Add(b->OnClick().Subscribe([this] { WipeAndQuit().Forget(); }));
}

bool UIDevPanel::IsReady() const { return _data.Get() != nullptr; }

void UIDevPanel::Show() { GetSceneObject().SetActive(true); }
void UIDevPanel::Hide() { GetSceneObject().SetActive(false); }

void UIDevPanel::AddMoney() {
    // The method is public and may be called before Bind has finished.
    if (!_data) return;
    // The saturating add stops at the type's limit, where a plain addition would overflow.
    _data->Money.SetValue(Trevalo::Utilities::SaturatingAdd(_data->Money.Value(), 1000));
    Hide();
}

void UIDevPanel::AddGems() {
    if (!_data) return;
    _data->Gems.SetValue(Trevalo::Utilities::SaturatingAdd(_data->Gems.Value(), 1000));
    Hide();
}

Engine::Task<> UIDevPanel::WipeAndQuit() {
    if (!_data) co_return;
    _data->ResetData();
    // The reset comes first, and two frames pass before the quit request. The panel's members are
    // not used after the wait.
    co_await Engine::Frames(2);
    Engine::Runtime::Current().Loop().RequestQuit();
}

}  // namespace Oskerra::Quorrin::UI
