/*
 * Links a UI entity to the UI manager, supplies hooks that do nothing and releases subscriptions.
 * Creation starts a task that waits for the manager and then forwards button clicks to its signal,
 * while disabling the entity empties the bags tied to showing and hiding.
 */
#include "framework/ui/ui_entity.h"

#include "engine/core/scene_object.h"
#include "framework/managers/managers.h"
#include "framework/ui/ui_manager.h"

namespace Trevalo::Core::UI {

ENGINE_REFLECT(UIEntity, "Trevalo.Core.UI.UIEntity") {}

UIEntity::UIEntity() = default;
UIEntity::~UIEntity() = default;

UIManager* UIEntity::GetUIManager() const { return _uiManager.Get(); }

UIManager& UIEntity::RequireUIManager() const {
    // The manager kept by BindButtons comes first; the container is asked only while that handle
    // is empty or its manager is gone.
    if (UIManager* manager = _uiManager.Get()) return *manager;
    if (auto* manager = ManagersCore::Managers::Resolve<UIManager>()) return *manager;
    throw Engine::NullReferenceError("[UIManager]: The UI manager is not registered.");
}

// The default hooks complete at once, so a subclass without its own preparation or animation adds
// no wait.
Engine::Task<> UIEntity::OnCreation() { co_return; }
Engine::Task<> UIEntity::ShowAnimation() { co_return; }
Engine::Task<> UIEntity::HideAnimation() { co_return; }

void UIEntity::WhenCreated() { BindButtons().Forget(); }

// For an entity instantiated before the manager registers, the resolve ends only at that
// registration, and by then the manager has deactivated the entity: it finds no active button.
Engine::Task<> UIEntity::BindButtons() {
    UIManager* manager = co_await ManagersCore::Managers::ResolveAsync<UIManager>();
    _uiManager = manager;
    if (!manager) co_return;
    // The click handler captures a handle by value, so a click after the manager's destruction
    // fires nothing instead of using a dangling pointer.
    Engine::Handle<UIManager> bound = manager;
    for (Engine::Button* button : GetSceneObject().GetComponentsInChildren<Engine::Button>(false)) {
        _buttons.emplace_back(button);
        _buttonClickBindings.Add(button->OnClick().Subscribe([bound] {
            if (UIManager* m = bound.Get()) m->UiButtonClicked.Fire();
        }));
    }
}

// The click bindings are left out on purpose: BindButtons runs once, at creation, so clearing them
// here would leave the buttons silent at the next show.
void UIEntity::WhenDisabled() {
    _showtimeDisposables.Clear();
    _buttonsBindingsDisposables.Clear();
    _showAnimationDisposables.Clear();
    _hideAnimationDisposables.Clear();
}

}  // namespace Trevalo::Core::UI
