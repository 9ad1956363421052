#pragma once
// Base of the widgets that react to the pointer: an interactable switch (combined with the canvas
// groups above) and colour tints for the normal, pressed and disabled states, applied to a target
// graphic (the first graphic on the same object unless set) as a multiplier of its own colour.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/ui/pointer_handlers.h"

namespace Engine {

class Graphic;

enum class SelectableState { Normal, Pressed, Disabled };
ENGINE_REFLECTED_ENUM(SelectableState)

class Selectable : public Behaviour, public PointerDownReceiver, public PointerUpReceiver {
    ENGINE_REFLECTED(Selectable)
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v);
    /// The own switch, the behaviour enabled on an active object and every canvas group above
    /// interactable.
    bool IsInteractable() const;
    /// May be null: no tint.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g);
    const Color& NormalColor() const { return _normalColor; }
    void SetNormalColor(const Color& c) { _normalColor = c; }
    const Color& PressedColor() const { return _pressedColor; }
    void SetPressedColor(const Color& c) { _pressedColor = c; }
    const Color& DisabledColor() const { return _disabledColor; }
    void SetDisabledColor(const Color& c) { _disabledColor = c; }
    SelectableState State() const;
    /// Sets the target graphic's tint for the current state (also done every frame).
    void ApplyTint();

    void WhenPointerDown(const PointerEventData& e) override;
    void WhenPointerUp(const PointerEventData& e) override;

protected:
    void WhenCreated() override;
    void WhenEnabled() override;
    void WhenDisabled() override;
    void EachFrame() override;

    bool _pressed = false;

private:
    bool _interactable = true;
    Handle<Graphic> _targetGraphic;
    Color _normalColor = Color::White();
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

}  // namespace Engine
