/*
 * Ties the settings controls to MData in two layers with different lifetimes. On creation the
 * icons, sliders and labels are bound to MData's values in _iconBindings; at the end of a show's
 * opening the button clicks are bound in the showtime bag. A click on a switch writes just the
 * stored value, and the icon follows through its binding. The fold-out's state is _isOpened, which
 * has to change together with _openedPart.
 */
#include "game/screens/uip_settings.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "engine/reactive/streams.h"
#include "framework/managers/managers.h"
#include "game/config/installed.h"
#include "game/config/mdata.h"
#include "game/screens/application_operations.h"
#include "game/screens/controls.h"

namespace Oskerra::Quorrin::UI {

using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(UIPSettings, "Oskerra.Quorrin.UI.UIPSettings") {
    r.Base<Trevalo::Core::UI::UIWindowDependentPanel>()
        .Field("_settingsButton", &UIPSettings::_settingsButton)
        .Field("_openedPart", &UIPSettings::_openedPart)
        .Field("_soundButton", &UIPSettings::_soundButton)
        .Field("_soundIcon", &UIPSettings::_soundIcon)
        .Field("_vibrationButton", &UIPSettings::_vibrationButton)
        .Field("_vibrationIcon", &UIPSettings::_vibrationIcon)
        .Field("_rateUsButton", &UIPSettings::_rateUsButton)
        .Field("_contrastButton", &UIPSettings::_contrastButton)
        .Field("_contrastIcon", &UIPSettings::_contrastIcon)
        .Field("_musicSlider", &UIPSettings::_musicSlider)
        .Field("_musicValueText", &UIPSettings::_musicValueText)
        .Field("_effectsSlider", &UIPSettings::_effectsSlider)
        .Field("_effectsValueText", &UIPSettings::_effectsValueText)
        .Field("_enabledIconColor", &UIPSettings::_enabledIconColor)
        .Field("_disabledIconColor", &UIPSettings::_disabledIconColor);
}

// Colours are read when a value arrives, not when the binding is made. An empty icon is skipped
// inside the callback.
void UIPSettings::BindIcon(const Engine::ReactiveValue<bool>& value, Engine::Image* icon) {
    Engine::Handle<Engine::Image> i = icon;
    value.Subscribe([this, i](bool on) { if (i) i->SetColor(on ? _enabledIconColor : _disabledIconColor); }).AddTo(_iconBindings);
}

void UIPSettings::BindVolume(Engine::ReactiveValue<float>& volume, Engine::Slider* slider, Engine::TextLabel* label) {
    Engine::Handle<Engine::Slider> s = slider;
    Engine::Handle<Engine::TextLabel> l = label;
    volume.Subscribe([s, l](float v) {
        // The quiet setter breaks a circle: a notifying one would run the OnValueChanged binding
        // below and write the volume again.
        if (s) s->SetValueWithoutNotify(v);
        // Rounded rather than cut: 0.756 gives 76%, where a plain cast would give 75%.
        if (l) l->SetText(fmt::format("{}%", static_cast<int>(std::lround(v * 100))));
    }).AddTo(_iconBindings);
    // volume is captured by reference and belongs to MData, so it must outlive this subscription
    // in _iconBindings.
    if (slider) slider->OnValueChanged().Subscribe([&volume](float v) { volume = AppManagers::MData::CheckedVolume(v); }).AddTo(_iconBindings);
}

Engine::Task<> UIPSettings::OnCreation() {
    _data = co_await Managers::ResolveAsync<AppManagers::MData>();
    if (!_data) co_return;
    // The switches for sound and contrast may be absent, and their icons are then left unbound.
    if (_soundButton) BindIcon(_data->SoundEnabled, _soundIcon.Get());
    BindIcon(_data->VibrationEnabled, _vibrationIcon.Get());
    if (_contrastButton) BindIcon(_data->ColourBlindSafe, _contrastIcon.Get());
    BindVolume(_data->MusicVolume, _musicSlider.Get(), _musicValueText.Get());
    BindVolume(_data->EffectsVolume, _effectsSlider.Get(), _effectsValueText.Get());
}

// Flag and object are reset together; with _isOpened left true over a hidden part, the first click
// would fold instead of open.
void UIPSettings::OnShowBegin() {
    if (_openedPart) _openedPart->SetActive(false);
    _isOpened = false;
}

void UIPSettings::OnShowEnd() {
    Engine::SubscriptionBag& bag = ShowtimeDisposables();
    if (_settingsButton)
        _settingsButton->OnClick().Subscribe([this] {
            _isOpened = !_isOpened;
            if (_openedPart) _openedPart->SetActive(_isOpened);
        }).AddTo(bag);
    if (_soundButton)
        _soundButton->OnClick().Subscribe([this] { if (_data) _data->SoundEnabled = !_data->SoundEnabled.Value(); }).AddTo(bag);
    if (_vibrationButton)
        _vibrationButton->OnClick().Subscribe([this] { if (_data) _data->VibrationEnabled = !_data->VibrationEnabled.Value(); }).AddTo(bag);
    if (_contrastButton)
        _contrastButton->OnClick().Subscribe([this] { if (_data) _data->ColourBlindSafe = !_data->ColourBlindSafe.Value(); }).AddTo(bag);
    if (_rateUsButton)
        _rateUsButton->OnClick().Subscribe([] { Installed<ApplicationOperations>::Get().ShowRateUs().Forget(); }).AddTo(bag);
    // Backing out folds an open fold-out.
    Engine::EveryFrame().Subscribe([this] {
        // The flag is tested first, so a back press is not asked for while the part is folded.
        if (!_isOpened || !Controls::BackPressed()) return;
        _isOpened = false;
        if (_openedPart) _openedPart->SetActive(false);
    }).AddTo(bag);
}

}  // namespace Oskerra::Quorrin::UI
