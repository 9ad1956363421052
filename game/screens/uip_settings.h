#pragma once
// The settings fold-out: sound and vibration switches whose icons show their state, and the rating
// button. Every show starts folded.

#include "engine/core/fwd.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/reactive/reactive_value.h"
#include "engine/reactive/subscription_bag.h"
#include "engine/ui/fwd.h"
#include "framework/ui/ui_panel.h"

namespace Oskerra::Quorrin::AppManagers { class MData; }

namespace Oskerra::Quorrin::UI {

class UIPSettings : public Trevalo::Core::UI::UIWindowDependentPanel {
    ENGINE_REFLECTED(UIPSettings)
public:
    bool IsOpened() const { return _isOpened; }

protected:
    Engine::Task<> OnCreation() override;
    void OnShowBegin() override;
    Engine::Task<> ShowAnimation() override { co_return; }
    void OnShowEnd() override;
    Engine::Task<> HideAnimation() override { co_return; }

private:
    void BindIcon(const Engine::ReactiveValue<bool>& value, Engine::Image* icon);

    Engine::Handle<Engine::Button> _settingsButton;
    Engine::Handle<Engine::SceneObject> _openedPart;
    Engine::Handle<Engine::Button> _soundButton;  // may be absent
    Engine::Handle<Engine::Image> _soundIcon;
    Engine::Handle<Engine::Button> _vibrationButton;
    Engine::Handle<Engine::Image> _vibrationIcon;
    Engine::Handle<Engine::Button> _rateUsButton;
    Engine::Color _enabledIconColor = Engine::Color::White();
    Engine::Color _disabledIconColor{0.45f, 0.45f, 0.45f, 1};
    Engine::Handle<AppManagers::MData> _data;
    bool _isOpened = false;
    // The icon bindings: they last as long as the panel.
    Engine::SubscriptionBag _iconBindings;
};

}  // namespace Oskerra::Quorrin::UI
