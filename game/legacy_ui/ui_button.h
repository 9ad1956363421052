#pragma once
// The legacy kit's click button: raises its click event on each pointer click while enabled. The
// press animation (a UIButtonTransition on the same object) plays whether the button is enabled or
// not, because it reacts to pointer down and up itself. The object needs a raycast target (an
// image) on it or below it to receive the pointer.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/reactive/signal.h"
#include "engine/ui/pointer_handlers.h"
#include "game/legacy_ui/ui_click_actions.h"

namespace Engine { class RectTransform; }

namespace Oskerra::Quorrin::FrameworkUI {

class UIButtonTransition;

class UIButton : public Engine::Behaviour, public Engine::PointerClickReceiver {
    ENGINE_REFLECTED(UIButton)
public:
    /// Once: initialises the press animation on this object (recording its defaults) and takes the
    /// rectangle transform. Runs when the button is created and when the kit's manager starts.
    void Initialize();
    /// Clicks are ignored while false; the press animation still plays.
    void SetEnable(bool isEnable) { _isEnable = isEnable; }
    bool IsEnable() const { return _isEnable; }
    bool IsInit() const { return _isInit; }
    /// A click as from the pointer: runs the wired callbacks, then fires OnClick; nothing while disabled.
    void Click();
    /// Fires on each accepted click, after the wired callbacks.
    const Engine::Signal<>& OnClick() const { return _onClickSignal; }
    /// The callbacks wired in content.
    const std::vector<UIClickBinding>& ClickBindings() const { return _onClick; }
    void AddClickBinding(UIClickBinding binding) { _onClick.push_back(std::move(binding)); }
    Engine::RectTransform* RectTr() const;
    UIButtonTransition* ButtonTransition() const;

    void WhenPointerClick(const Engine::PointerEventData& e) override;

protected:
    void WhenCreated() override;

private:
    std::vector<UIClickBinding> _onClick;
    Engine::Signal<> _onClickSignal;
    bool _isInit = false;
    bool _isEnable = true;
    Engine::Handle<Engine::RectTransform> _rectTr;
    Engine::Handle<UIButtonTransition> _buttonTransition;
};

}  // namespace Oskerra::Quorrin::FrameworkUI
