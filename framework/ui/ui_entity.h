#pragma once
// A screen-sized piece of interface (a window or a panel), made from a template of the UI
// configuration. The UI manager creates it once, keeps its scene object inactive while it is hidden
// and alone shows and hides it. Subclasses extend it through the hooks below, never through the
// engine's entry points.
//
// Life: instantiated (active, unregistered) -> preparing (inactive, OnCreation running) -> registered
// and hidden -> shown -> hidden -> ...

#include <vector>

#include "engine/async/task.h"
#include "engine/core/object.h"
#include "engine/reactive/subscription_bag.h"
#include "engine/ui/button.h"
#include "framework/managers/mb_with_log.h"

namespace Trevalo::Core::UI {

class UIManager;

class UIEntity : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(UIEntity)
public:
    UIEntity();
    ~UIEntity() override;

    /// What a subclass subscribes while shown; cleared when it starts hiding and when it is disabled.
    Engine::SubscriptionBag& ShowtimeDisposables() { return _showtimeDisposables; }
    /// The subclass's own button handlers; cleared with ShowtimeDisposables.
    Engine::SubscriptionBag& ButtonsBindingsDisposables() { return _buttonsBindingsDisposables; }
    /// Tweens and timers of the show animation; cleared when the show animation has ended.
    Engine::SubscriptionBag& ShowAnimationDisposables() { return _showAnimationDisposables; }
    /// Tweens and timers of the hide animation; cleared when the hide has ended.
    Engine::SubscriptionBag& HideAnimationDisposables() { return _hideAnimationDisposables; }

    /// The buttons that were active in the entity's hierarchy when its behaviour was created, once the
    /// UI manager was resolved; each click on them fires the manager's UiButtonClicked.
    const std::vector<Engine::Handle<Engine::Button>>& Buttons() const { return _buttons; }
    /// The UI manager, once resolved at creation (null before, or when it never registered).
    UIManager* GetUIManager() const;
    /// The resolved UI manager, else the registered one (an entity from an inactive template is
    /// created only at its first show); throws NullReferenceError when there is none.
    UIManager& RequireUIManager() const;

protected:
    friend class UIManager;

    /// Once, after instantiation and deactivation; the entity is registered when this completes.
    virtual Engine::Task<> OnCreation();
    /// Showing: after the scene object was activated (a window: also pushed and made current).
    virtual void OnShowBegin() {}
    /// Awaited right after OnShowBegin; then ShowAnimationDisposables is cleared and OnShowEnd runs.
    virtual Engine::Task<> ShowAnimation();
    virtual void OnShowEnd() {}
    /// Hiding: after ShowtimeDisposables and ButtonsBindingsDisposables were cleared.
    virtual void OnHideBegin() {}
    /// Awaited after OnHideBegin when the hide is animated.
    virtual Engine::Task<> HideAnimation();
    /// After HideAnimationDisposables was cleared, right before the scene object is deactivated.
    virtual void OnHideEnd() {}

    void WhenCreated() override;
    void WhenDisabled() override;

private:
    Engine::Task<> BindButtons();

    Engine::SubscriptionBag _showtimeDisposables;
    Engine::SubscriptionBag _buttonsBindingsDisposables;
    Engine::SubscriptionBag _showAnimationDisposables;
    Engine::SubscriptionBag _hideAnimationDisposables;
    // The clicks bound to UiButtonClicked: they last as long as the entity.
    Engine::SubscriptionBag _buttonClickBindings;
    Engine::Handle<UIManager> _uiManager;
    std::vector<Engine::Handle<Engine::Button>> _buttons;
};

}  // namespace Trevalo::Core::UI
