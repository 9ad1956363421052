/*
 * Draws a joystick whose state lives in MInput: the panel waits for MInput on creation, hides the
 * element as a show begins and, at the end of the opening, subscribes to one set of input streams.
 * The streams drive the element, which places the whole joystick and its handle. _dynamicVariant
 * picks the set first, then MInput's preset-anchor switch does.
 */
#include "game/screens/uip_joystick.h"

#include "engine/core/scene_object.h"
#include "engine/reactive/streams.h"
#include "engine/ui/rect_transform.h"
#include "framework/managers/managers.h"
#include "framework/modules/input/m_input.h"

namespace Oskerra::Quorrin::UI {

ENGINE_REFLECT(UIElementJoystick, "Oskerra.Quorrin.UI.UIElementJoystick") {
    r.Field("_joystickObject", &UIElementJoystick::_joystickObject)
        .Field("_wholeJoystickRT", &UIElementJoystick::_wholeJoystickRT)
        .Field("_joystickHandleRT", &UIElementJoystick::_joystickHandleRT)
        .Field("_handleZone", &UIElementJoystick::_handleZone);
}
ENGINE_REFLECT(UIPJoystick, "Oskerra.Quorrin.UI.UIPJoystick") {
    r.Base<Trevalo::Core::UI::UIWindowDependentPanel>().Field("_joystickElement", &UIPJoystick::_joystickElement).Field("_dynamicVariant", &UIPJoystick::_dynamicVariant);
}

void UIElementJoystick::WhenEnabled() { HideJoystick(); }

void UIElementJoystick::ShowJoystick(Engine::Vec2 position) {
    if (_joystickObject) _joystickObject->SetActive(true);
    SetPosition(position);
}

void UIElementJoystick::HideJoystick() {
    if (_joystickObject) _joystickObject->SetActive(false);
}

void UIElementJoystick::SetPosition(Engine::Vec2 position) {
    if (_wholeJoystickRT) _wholeJoystickRT->SetAnchoredPosition(position);
}

// Both axes scale by half the zone's height, so the handle's reach is the same sideways as up and
// down. In a zone 200 high, h is 100 and (0.5, -1) puts the handle at (50, -100).
void UIElementJoystick::SetHandle(Engine::Vec2 normalizedOffset) {
    if (!_joystickHandleRT || !_handleZone) return;
    const float h = _handleZone->GetRect().height / 2;
    _joystickHandleRT->SetLocalPosition({normalizedOffset.x * h, normalizedOffset.y * h, 0});
}

Engine::Task<> UIPJoystick::OnCreation() {
    _input = co_await Trevalo::Core::ManagersCore::Managers::ResolveAsync<Trevalo::Modules::Input::MInput>();
}

void UIPJoystick::OnShowBegin() {
    if (_joystickElement) _joystickElement->HideJoystick();
}

// Binds nothing while MInput or the element is absent, which leaves the joystick as OnShowBegin
// left it: hidden.
void UIPJoystick::OnShowEnd() {
    if (!_input || !_joystickElement) return;
    Engine::SubscriptionBag& bag = ShowtimeDisposables();
    Engine::Handle<UIElementJoystick> j = _joystickElement;
    Engine::Handle<Trevalo::Modules::Input::MInput> input = _input;
    auto show = [j](bool active, Engine::Vec2 at) {
        if (!j) return;
        if (active) j->ShowJoystick(at);
        else j->HideJoystick();
    };
    if (_dynamicVariant) {
        _input->DynamicJoystickInputActive.Subscribe([show, input](bool a) { if (input) show(a, input->DynamicJoystickInputStartPoint.Value()); }).AddTo(bag);
        _input->CurrentDynamicJoystickInput.Subscribe([j](Engine::Vec2 v) { if (j) j->SetHandle(v); }).AddTo(bag);
        // The start point is re-read each frame because the active stream places the joystick just
        // when that flag is reported, while the point may shift during a drag.
        Engine::EveryFrame().Subscribe([j, input] { if (j && input) j->SetPosition(input->DynamicJoystickInputStartPoint.Value()); }).AddTo(bag);
    } else if (_input->StaticJoystickUsePresetAnchorPosition()) {
        _joystickElement->ShowJoystick(_input->StaticJoystickInputStartPoint.Value());
        _input->CurrentStaticJoystickInput.Subscribe([j](Engine::Vec2 v) { if (j) j->SetHandle(v); }).AddTo(bag);
        // At a preset anchor the joystick stays on screen after release, so the end of input
        // centres the handle instead of hiding it.
        _input->StaticJoystickInputActive.Subscribe([j](bool a) { if (j && !a) j->SetHandle({0, 0}); }).AddTo(bag);
    } else {
        _input->StaticJoystickInputActive.Subscribe([show, input](bool a) { if (input) show(a, input->StaticJoystickInputStartPoint.Value()); }).AddTo(bag);
        _input->CurrentStaticJoystickInput.Subscribe([j](Engine::Vec2 v) { if (j) j->SetHandle(v); }).AddTo(bag);
    }
}

}  // namespace Oskerra::Quorrin::UI
