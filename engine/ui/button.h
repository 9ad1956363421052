#pragma once
// A clickable widget: fires OnClick for each click received while it is interactable.

#include "engine/reactive/signal.h"
#include "engine/ui/selectable.h"

namespace Engine {

class Button : public Selectable, public PointerClickReceiver {
    ENGINE_REFLECTED(Button)
public:
    /// Fires after the click was released over the button, before the event system moves on; not
    /// fired while the button is not interactable.
    const Signal<>& OnClick() const { return _onClick; }
    /// A click as if from the pointer (the console and tests); nothing when not interactable.
    void Click();

    void WhenPointerClick(const PointerEventData& e) override;

private:
    Signal<> _onClick;
};

}  // namespace Engine
