/*
 * Turns a click into two notifications, first the bindings wired in content and then the signal
 * for code. The pointer handler and direct calls share Click, so both obey the same enabled check.
 */
#include "game/legacy_ui/ui_button.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/legacy_ui/ui_button_transition.h"

namespace Oskerra::Quorrin::FrameworkUI {

ENGINE_REFLECT(UIButton, "Oskerra.Quorrin.FrameworkUI.UIButton") {
    r.Base<Engine::Behaviour>().Field("onClick", &UIButton::_onClick).Field("isEnable", &UIButton::_isEnable);
}

void UIButton::WhenCreated() { Initialize(); }

void UIButton::Initialize() {
    // Another run during a press would make the transition record the pressed pose as its default.
    if (_isInit) return;
    _buttonTransition = GetComponent<UIButtonTransition>();
    if (UIButtonTransition* t = _buttonTransition.Get()) t->Initialize(this);
    _rectTr = dynamic_cast<Engine::RectTransform*>(&GetTransform());
    _isInit = true;
}

void UIButton::Click() {
    // Checked once per click, so a binding that disables the button does not stop the remaining
    // ones.
    if (!_isEnable) return;
    // A callback may destroy or disable this button: work on a copy.
    const std::vector<UIClickBinding> bindings = _onClick;
    for (const UIClickBinding& b : bindings) UIClickActions::Invoke(b);
    _onClickSignal.Fire();
}

void UIButton::WhenPointerClick(const Engine::PointerEventData&) { Click(); }

Engine::RectTransform* UIButton::RectTr() const { return _rectTr.Get(); }
UIButtonTransition* UIButton::ButtonTransition() const { return _buttonTransition.Get(); }

}  // namespace Oskerra::Quorrin::FrameworkUI
