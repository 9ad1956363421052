#pragma once
// An on/off switch: each click flips it; its graphic (a check mark) is shown only while it is on.

#include "engine/reactive/signal.h"
#include "engine/ui/selectable.h"

namespace Engine {

class Toggle : public Selectable, public PointerClickReceiver {
    ENGINE_REFLECTED(Toggle)
public:
    bool IsOn() const { return _isOn; }
    /// Fires OnValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    /// Shown while on (enabled / disabled); may be null.
    Graphic* CheckGraphic() const;
    void SetCheckGraphic(Graphic* g);
    /// Fires with the new value after it changed.
    const Signal<bool>& OnValueChanged() const { return _onValueChanged; }

    void WhenPointerClick(const PointerEventData& e) override;

protected:
    void WhenEnabled() override;

private:
    void ShowCheck();
    bool _isOn = false;
    Handle<Graphic> _checkGraphic;
    Signal<bool> _onValueChanged;
};

}  // namespace Engine
