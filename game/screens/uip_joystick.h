#pragma once
// The on-screen joystick panel and its element. The panel follows one of three input variants of
// MInput: the dynamic joystick, the static one at a preset anchor, or the static one at the first
// touch.

#include "engine/core/fwd.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/ui/fwd.h"
#include "framework/managers/mb_with_log.h"
#include "framework/ui/ui_panel.h"

namespace Trevalo::Modules::Input { class MInput; }

namespace Oskerra::Quorrin::UI {

class UIElementJoystick : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(UIElementJoystick)
public:
    /// Shows the joystick with its whole rectangle at `position` (anchored position).
    void ShowJoystick(Engine::Vec2 position);
    void HideJoystick();
    void SetPosition(Engine::Vec2 position);
    /// Knob at (x, y) times half the handle zone's height.
    void SetHandle(Engine::Vec2 normalizedOffset);

protected:
    void WhenEnabled() override;

private:
    Engine::Handle<Engine::SceneObject> _joystickObject;
    Engine::Handle<Engine::RectTransform> _wholeJoystickRT;
    Engine::Handle<Engine::RectTransform> _joystickHandleRT;
    Engine::Handle<Engine::RectTransform> _handleZone;
};

class UIPJoystick : public Trevalo::Core::UI::UIWindowDependentPanel {
    ENGINE_REFLECTED(UIPJoystick)
protected:
    Engine::Task<> OnCreation() override;
    void OnShowBegin() override;
    Engine::Task<> ShowAnimation() override { co_return; }
    void OnShowEnd() override;
    Engine::Task<> HideAnimation() override { co_return; }

private:
    Engine::Handle<UIElementJoystick> _joystickElement;
    bool _dynamicVariant = false;
    Engine::Handle<Trevalo::Modules::Input::MInput> _input;
};

}  // namespace Oskerra::Quorrin::UI
