#pragma once
// The settings fold-out: sound, vibration and colour-blind-safe switches whose icons show their state, the music and
// effects volume sliders with their percentages (the sound switch still mutes both), and the rating
// button. Every show starts folded; backing out (Escape, B) folds it.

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
    /// The slider and its label show `volume`; moving the slider sets it.
    void BindVolume(Engine::ReactiveValue<float>& volume, Engine::Slider* slider, Engine::TextLabel* label);

    Engine::Handle<Engine::Button> _settingsButton;
    Engine::Handle<Engine::SceneObject> _openedPart;
    Engine::Handle<Engine::Button> _soundButton;  // may be absent
    Engine::Handle<Engine::Image> _soundIcon;
    Engine::Handle<Engine::Button> _vibrationButton;
    Engine::Handle<Engine::Image> _vibrationIcon;
    Engine::Handle<Engine::Button> _rateUsButton;
    Engine::Handle<Engine::Button> _contrastButton;  // the colour-blind-safe switch; may be absent
    Engine::Handle<Engine::Image> _contrastIcon;
    Engine::Handle<Engine::Slider> _musicSlider;  // the volume rows may be absent
    Engine::Handle<Engine::TextLabel> _musicValueText;
    Engine::Handle<Engine::Slider> _effectsSlider;
    Engine::Handle<Engine::TextLabel> _effectsValueText;
    Engine::Color _enabledIconColor = Engine::Color::White();
    Engine::Color _disabledIconColor{0.45f, 0.45f, 0.45f, 1};
    Engine::Handle<AppManagers::MData> _data;
    bool _isOpened = false;
    // The icon bindings: they last as long as the panel.
    Engine::SubscriptionBag _iconBindings;
};

}  // namespace Oskerra::Quorrin::UI
