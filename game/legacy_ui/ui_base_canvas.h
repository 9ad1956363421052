#pragma once
// A screen of the legacy UI kit, on a canvas object. Its views are found under its direct child
// "Root" (inactive ones included). The screen's object is activated when any view starts showing and
// deactivated once every view has finished hiding since the last show began.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/reactive/subscription_bag.h"
#include "engine/ui/fwd.h"

namespace Oskerra::Quorrin::FrameworkUI {

class UIBaseManager;
class UIBaseView;

class UIBaseCanvas : public Engine::Behaviour {
    ENGINE_REFLECTED(UIBaseCanvas)
public:
    /// Finds the root and the views, initialises each view and follows its show and hide events.
    /// Calling it again starts over (the earlier subscriptions end).
    void Initialize(UIBaseManager* uiManager);
    /// Shows every view, in order.
    void Show();
    /// Hides every view, in order.
    void Hide();

    /// Set by Initialize; may be null.
    UIBaseManager* BaseManager() const;
    /// The views under the root as found by Initialize (empty without a "Root" child).
    std::vector<UIBaseView*> Views() const;
    /// The first direct child named "Root", or null.
    Engine::RectTransform* Root() const;
    /// The canvas on the screen's object, looked up again when missing; may be null.
    Engine::Canvas* GetCanvas();
    /// Views that finished hiding since one last started showing.
    int CountHidingViews() const { return _countHidingViews; }

private:
    Engine::Handle<UIBaseManager> _uiManager;
    std::vector<Engine::Handle<UIBaseView>> _views;
    Engine::Handle<Engine::RectTransform> _root;
    Engine::Handle<Engine::Canvas> _canvas;
    int _countHidingViews = 0;
    Engine::SubscriptionBag _viewEvents;
};

}  // namespace Oskerra::Quorrin::FrameworkUI
