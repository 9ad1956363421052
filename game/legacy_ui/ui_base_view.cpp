/*
 * Runs showing and hiding as a start step and an end step that may come later. Show and Hide raise
 * the start step, then either hand over to the transition, which received the end steps as
 * callbacks in Initialize, or run the end step themselves. The panel and pop-up kinds add the
 * rectangles that make up their content.
 */
#include "game/legacy_ui/ui_base_view.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/legacy_ui/ui_base_canvas.h"
#include "game/legacy_ui/ui_view_transition.h"

namespace Oskerra::Quorrin::FrameworkUI {

ENGINE_REFLECT(UIBaseView, "Oskerra.Quorrin.FrameworkUI.UIBaseView") { r.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(UIPanelView, "Oskerra.Quorrin.FrameworkUI.UIPanelView") { r.Base<UIBaseView>(); }
ENGINE_REFLECT(UIPopupView, "Oskerra.Quorrin.FrameworkUI.UIPopupView") { r.Base<UIBaseView>(); }

void UIBaseView::Initialize(UIBaseCanvas* uiCanvas) {
    _uiBaseCanvas = uiCanvas;
    _transition = GetComponent<UIViewTransition>();
    // The lambdas call the virtual end steps, so an override in a subclass also runs when a
    // transition finishes.
    if (UIViewTransition* t = _transition.Get()) t->Initialize(this, [this] { OnEndShowing(); }, [this] { OnEndHiding(); });
    _rectTr = dynamic_cast<Engine::RectTransform*>(&GetTransform());
}

void UIBaseView::Show() {
    // The start step comes first because its signal makes the screen activate its own object, so
    // the transition starts with both objects switched on.
    OnStartShowing();
    if (UIViewTransition* t = _transition.Get()) t->Show();
    else OnEndShowing();
}

void UIBaseView::Hide() {
    OnStartHiding();
    if (UIViewTransition* t = _transition.Get()) t->Hide();
    else OnEndHiding();
}

void UIBaseView::OnStartShowing() {
    GetSceneObject().SetActive(true);
    _onStartShowing.Fire(this);
}

void UIBaseView::OnEndShowing() { _onEndShowing.Fire(this); }

void UIBaseView::OnStartHiding() { _onStartHiding.Fire(this); }

// The object is already inactive when the signal fires. The screen counts this signal to decide
// when to switch itself off.
void UIBaseView::OnEndHiding() {
    GetSceneObject().SetActive(false);
    _onEndHiding.Fire(this);
}

Engine::RectTransform* UIBaseView::RectTr() const { return _rectTr.Get(); }
UIBaseCanvas* UIBaseView::GetUIBaseCanvas() const { return _uiBaseCanvas.Get(); }
UIBaseManager* UIBaseView::BaseManager() const { return _uiBaseCanvas ? _uiBaseCanvas->BaseManager() : nullptr; }
UIViewTransition* UIBaseView::Transition() const { return _transition.Get(); }

void UIPanelView::Initialize(UIBaseCanvas* uiCanvas) {
    UIBaseView::Initialize(uiCanvas);
    // Must follow the base call, which fills the rectangle that RectTr returns.
    _content = RectTr();
}

Engine::RectTransform* UIPanelView::Content() const { return _content.Get(); }

void UIPopupView::Initialize(UIBaseCanvas* uiCanvas) {
    for (Engine::Transform* child : GetTransform().Children()) {
        auto* rect = dynamic_cast<Engine::RectTransform*>(child);
        // A child without a rectangle transform is passed over even if its name matches.
        if (!rect) continue;
        const std::string& name = child->GetSceneObject().Name();
        if (name == "Background") _background = rect;
        else if (name == "Content") _content = rect;
    }
    // Called after the search because it initialises the transition with this view, which can then
    // already ask for Background and Content.
    UIBaseView::Initialize(uiCanvas);
}

Engine::RectTransform* UIPopupView::Background() const { return _background.Get(); }
Engine::RectTransform* UIPopupView::Content() const { return _content.Get(); }

}  // namespace Oskerra::Quorrin::FrameworkUI
