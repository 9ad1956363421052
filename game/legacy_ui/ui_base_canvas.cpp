/*
 * Ties the active state of a screen's object to what its views report. Initialize collects the
 * views, hands each one this screen and subscribes to its start-showing and end-hiding signals.
 * Show and Hide only forward to the views, and the signals coming back switch the object on or
 * off. All subscriptions share one counter, so Initialize must run before Show or Hide can reach
 * any view.
 */
#include "game/legacy_ui/ui_base_canvas.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/legacy_ui/ui_base_manager.h"
#include "game/legacy_ui/ui_base_view.h"

namespace Oskerra::Quorrin::FrameworkUI {

ENGINE_REFLECT(UIBaseCanvas, "Oskerra.Quorrin.FrameworkUI.UIBaseCanvas") { r.Base<Engine::Behaviour>(); }

void UIBaseCanvas::Initialize(UIBaseManager* uiManager) {
    // Dropping the old subscriptions first keeps one end of hiding from being counted twice after
    // a second Initialize.
    _viewEvents.Clear();
    _views.clear();
    _countHidingViews = 0;
    _uiManager = uiManager;
    _root = nullptr;
    for (Engine::Transform* child : GetTransform().Children()) {
        if (child->GetSceneObject().Name() != "Root") continue;
        _root = dynamic_cast<Engine::RectTransform*>(child);
        break;
    }
    if (Engine::RectTransform* root = _root.Get())
        for (UIBaseView* view : root->GetSceneObject().GetComponentsInChildren<UIBaseView>(true)) _views.emplace_back(view);
    _canvas = GetComponent<Engine::Canvas>();

    for (UIBaseView* view : Views()) {
        view->Initialize(this);
        _viewEvents.Add(view->OnStartShowingEvent().Subscribe([this] {
            _countHidingViews = 0;
            GetSceneObject().SetActive(true);
        }));
        _viewEvents.Add(view->OnEndHidingEvent().Subscribe([this] {
            ++_countHidingViews;
            // With three views the count runs 1, 2, 3 and the object is deactivated at 3. A view
            // that starts showing after the second end puts it back to 0, so three more ends are
            // needed.
            if (_countHidingViews == static_cast<int>(_views.size())) GetSceneObject().SetActive(false);
        }));
    }
}

void UIBaseCanvas::Show() {
    for (UIBaseView* view : Views()) view->Show();
}

void UIBaseCanvas::Hide() {
    for (UIBaseView* view : Views()) view->Hide();
}

UIBaseManager* UIBaseCanvas::BaseManager() const { return _uiManager.Get(); }

// Builds a new list on each call and leaves out views whose handle has gone empty, so callers need
// no null check.
std::vector<UIBaseView*> UIBaseCanvas::Views() const {
    std::vector<UIBaseView*> out;
    for (const auto& v : _views)
        if (UIBaseView* view = v.Get()) out.push_back(view);
    return out;
}

Engine::RectTransform* UIBaseCanvas::Root() const { return _root.Get(); }

Engine::Canvas* UIBaseCanvas::GetCanvas() {
    if (!_canvas) _canvas = GetComponent<Engine::Canvas>();
    return _canvas.Get();
}

}  // namespace Oskerra::Quorrin::FrameworkUI
