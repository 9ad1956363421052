#pragma once
// A view of the legacy UI kit: a piece of a screen that shows and hides, optionally animated by the
// transition component on its own object. The four events fire at the four moments of a show or
// hide, synchronously, with the view as sender; a view without a transition raises its start and
// end events inside the same Show()/Hide() call.

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/reactive/signal.h"

namespace Engine { class RectTransform; }

namespace Oskerra::Quorrin::FrameworkUI {

class UIBaseCanvas;
class UIBaseManager;
class UIViewTransition;

class UIBaseView : public Engine::Behaviour {
    ENGINE_REFLECTED(UIBaseView)
public:
    /// Stores the screen, initialises the transition on this object (if any) with this view's end
    /// callbacks and takes the view's rectangle transform.
    virtual void Initialize(UIBaseCanvas* uiCanvas);
    /// Activates the object, raises OnStartShowingEvent, then runs the transition's show (or ends at once).
    virtual void Show();
    /// Raises OnStartHidingEvent, then runs the transition's hide (or ends at once).
    virtual void Hide();
    virtual void OnStartShowing();
    virtual void OnEndShowing();
    virtual void OnStartHiding();
    /// Deactivates the view's object, then raises OnEndHidingEvent.
    virtual void OnEndHiding();

    /// The view's rectangle transform (null before Initialize or on a plain transform).
    Engine::RectTransform* RectTr() const;
    /// The screen this view belongs to (null before Initialize).
    UIBaseCanvas* GetUIBaseCanvas() const;
    /// The screen's manager (null when there is no screen or manager).
    UIBaseManager* BaseManager() const;
    /// The transition found at Initialize (null: shows and hides at once).
    UIViewTransition* Transition() const;

    const Engine::Signal<UIBaseView*>& OnStartShowingEvent() const { return _onStartShowing; }
    const Engine::Signal<UIBaseView*>& OnEndShowingEvent() const { return _onEndShowing; }
    const Engine::Signal<UIBaseView*>& OnStartHidingEvent() const { return _onStartHiding; }
    const Engine::Signal<UIBaseView*>& OnEndHidingEvent() const { return _onEndHiding; }

protected:
    Engine::Handle<Engine::RectTransform> _rectTr;
    Engine::Handle<UIBaseCanvas> _uiBaseCanvas;
    Engine::Handle<UIViewTransition> _transition;

private:
    Engine::Signal<UIBaseView*> _onStartShowing, _onEndShowing, _onStartHiding, _onEndHiding;
};

/// A full-screen panel: its content is its own rectangle.
class UIPanelView : public UIBaseView {
    ENGINE_REFLECTED(UIPanelView)
public:
    void Initialize(UIBaseCanvas* uiCanvas) override;
    /// The view's own rectangle transform once initialised.
    Engine::RectTransform* Content() const;

private:
    Engine::Handle<Engine::RectTransform> _content;
};

/// A pop-up: a dimming "Background" and a "Content" among its direct children (the last child of
/// each name wins; either may be missing, and then the pop-up transitions cannot animate it).
class UIPopupView : public UIBaseView {
    ENGINE_REFLECTED(UIPopupView)
public:
    void Initialize(UIBaseCanvas* uiCanvas) override;
    Engine::RectTransform* Background() const;
    Engine::RectTransform* Content() const;

private:
    Engine::Handle<Engine::RectTransform> _background;
    Engine::Handle<Engine::RectTransform> _content;
};

}  // namespace Oskerra::Quorrin::FrameworkUI
