#pragma once
// The round-end window: the win or the lose design with the number of the level just played; its
// continue button runs the open-main-menu operation.

#include "engine/async/task.h"
#include "engine/core/fwd.h"
#include "engine/core/reflection.h"
#include "engine/ui/fwd.h"
#include "framework/ui/ui_window.h"

namespace Oskerra::Quorrin::AppManagers { class MData; }

namespace Oskerra::Quorrin::UI {

class UIWRoundEnd : public Trevalo::Core::UI::UIWindow {
    ENGINE_REFLECTED(UIWRoundEnd)
public:
    using UIWindow::Open;
    /// Stores the result and opens the window through the UI manager.
    Engine::Task<> Open(bool victory);
    /// The result being shown.
    bool Victory() const { return _victory; }
    /// Runs the open-main-menu operation.
    Engine::Task<> OnContinueButtonClick();

protected:
    Engine::Task<> OnCreation() override;
    void OnShowBegin() override;
    Engine::Task<> ShowAnimation() override { co_return; }
    Engine::Task<> HideAnimation() override { co_return; }

private:
    Engine::Handle<Engine::SceneObject> _winVariant;
    Engine::Handle<Engine::SceneObject> _loseVariant;
    Engine::Handle<Engine::TextLabel> _winLevelText;
    Engine::Handle<Engine::TextLabel> _loseLevelText;
    Engine::Handle<Engine::Button> _continueButton;
    Engine::Handle<AppManagers::MData> _data;
    bool _victory = false;
    Engine::SubscriptionBag _continueBinding;
};

}  // namespace Oskerra::Quorrin::UI
