/*
 * Runs the round's HUD: health and wave bars, speed, currency counters, a bottom area with two
 * tabs, the pause panel and the tutorial's hints. OnCreation collects the managers, OnShowBegin
 * resets the layout and starts the tutorial if it is not completed, and OnShowEnd binds buttons,
 * the per-frame work and the current level. When a level arrives, Subscribes connects its health,
 * waves and time controller to the labels. Tab handling shares _bottomAreaState, _attackTabState,
 * _defenceTabState and _lastTab: the area is open exactly while one of the tabs is active.
 */
#include "game/screens/uiw_gameplay.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/time.h"
#include "engine/platform/input.h"
#include "engine/reactive/streams.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "engine/tween/tweens.h"
#include "framework/managers/managers.h"
#include "framework/ui/uim.h"
#include "framework/utilities/saturating.h"
#include "framework/utilities/ui_extensions/button_stream_extension.h"
#include "game/config/core_config.h"
#include "game/config/mconfig.h"
#include "game/config/mdata.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/mworld.h"
#include "game/gameplay/time_controller.h"
#include "game/gameplay/wave_controller.h"
#include "game/presentation/mcamera.h"
#include "game/presentation/mtutorial.h"
#include "game/presentation/ui_tutorial_step.h"
#include "game/screens/controls.h"
#include "game/screens/screen_helpers.h"
#include "game/screens/ui_player_stat_element.h"
#include "game/screens/ui_reward_animator.h"
#include "game/screens/uip_pause_panel.h"

namespace Oskerra::Quorrin::UI {

using Screens::SetActive;
using Trevalo::Core::Extensions::ButtonStreamExtension;
using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(UIWGameplay, "Oskerra.Quorrin.UI.UIWGameplay") {
    r.Base<Trevalo::Core::UI::UIWindow>()
        .Field("_dmgStatElem", &UIWGameplay::_dmgStatElem)
        .Field("_hpStatElem", &UIWGameplay::_hpStatElem)
        .Field("_tutorSteps", &UIWGameplay::_tutorSteps)
        .Field("_pauseBtn", &UIWGameplay::_pauseBtn)
        .Field("_viewRectT", &UIWGameplay::_viewRectT)
        .Field("_viewHiddenPos", &UIWGameplay::_viewHiddenPos)
        .Field("_bottomAreaGo", &UIWGameplay::_bottomAreaGo)
        .Field("_bottomBtnsGo", &UIWGameplay::_bottomBtnsGo)
        .Field("_backTabGo", &UIWGameplay::_backTabGo)
        .Field("_toggleBtn", &UIWGameplay::_toggleBtn)
        .Field("_toggleActiveIcon", &UIWGameplay::_toggleActiveIcon)
        .Field("_toggleInactiveIcon", &UIWGameplay::_toggleInactiveIcon)
        .Field("_waveText", &UIWGameplay::_waveText)
        .Field("_waveFillImg", &UIWGameplay::_waveFillImg)
        .Field("_hpText", &UIWGameplay::_hpText)
        .Field("_hpFillImg", &UIWGameplay::_hpFillImg)
        .Field("_timeScaleTxt", &UIWGameplay::_timeScaleTxt)
        .Field("_timeScalePrevBtn", &UIWGameplay::_timeScalePrevBtn)
        .Field("_timeScaleNextBtn", &UIWGameplay::_timeScaleNextBtn)
        .Field("_moneyTxt", &UIWGameplay::_moneyTxt)
        .Field("_gemsTxt", &UIWGameplay::_gemsTxt)
        .Field("_attackTabGo", &UIWGameplay::_attackTabGo)
        .Field("_attackTabBtn", &UIWGameplay::_attackTabBtn)
        .Field("_attackTabBtnInactiveStateGo", &UIWGameplay::_attackTabBtnInactiveStateGo)
        .Field("_attackTabBtnActiveStateGo", &UIWGameplay::_attackTabBtnActiveStateGo)
        .Field("_defenceTabGo", &UIWGameplay::_defenceTabGo)
        .Field("_defenceTabBtn", &UIWGameplay::_defenceTabBtn)
        .Field("_defenceTabBtnInactiveStateGo", &UIWGameplay::_defenceTabBtnInactiveStateGo)
        .Field("_defenceTabBtnActiveStateGo", &UIWGameplay::_defenceTabBtnActiveStateGo)
        .Field("_backImage", &UIWGameplay::_backImage)
        .Field("_attackTabSprite", &UIWGameplay::_attackTabSprite)
        .Field("_defenceTabSprite", &UIWGameplay::_defenceTabSprite)
        .Field("_roundRunningGo", &UIWGameplay::_roundRunningGo)
        .Field("_moneyTarget", &UIWGameplay::_moneyTarget)
        .Field("_gemsTarget", &UIWGameplay::_gemsTarget)
        .Field("_moneyCounter", &UIWGameplay::_moneyCounter)
        .Field("_gemsCounter", &UIWGameplay::_gemsCounter);
}

Core::LevelData* UIWGameplay::Level() const { return _level.Get(); }

Engine::Task<> UIWGameplay::OnCreation() {
    _data = co_await Managers::ResolveAsync<AppManagers::MData>();
    _config = co_await Managers::ResolveAsync<AppManagers::MConfig>();
    _tutorial = co_await Managers::ResolveAsync<AppManagers::MTutorial>();
    _game = co_await Managers::ResolveAsync<AppManagers::MGame>();
    _world = co_await Managers::ResolveAsync<AppManagers::MWorld>();
    _rewardAnimator = GetSceneObject().GetComponentInChildren<UIRewardAnimator>(true);
}

Engine::Task<> UIWGameplay::ShowAnimation() { co_return; }
Engine::Task<> UIWGameplay::HideAnimation() { co_return; }

// The group is reached through the text's parent, so the label must stay a direct child of the
// object that holds the speed controls.
void UIWGameplay::SetTimeScaleGroupActive(bool active) {
    if (!_timeScaleTxt) return;
    if (Engine::SceneObject* group = _timeScaleTxt->GetSceneObject().Parent()) group->SetActive(active);
}

void UIWGameplay::OnShowBegin() {
    // Hints left on screen by a round that ended mid-tutorial would stand beside the new ones.
    for (auto& hint : _tutorSteps)
        if (hint) hint->HideNow();
    SetActive(_roundRunningGo, false);
    _lastTab = 0;
    SetActive(_backImage, true);
    // Faking an open area and toggling it runs the whole closing path: tabs off, icons swapped,
    // view at its hidden position, camera moved.
    _bottomAreaState = true;
    BottomAreaToggle(false);
    // Until the tutorial is completed these parts stay hidden; OnStartTutorStep reveals them at
    // steps 0 and 7. Missing MData counts as not completed.
    const bool completed = _data && _data->TutorialCompleted.Value();
    SetActive(_backTabGo, completed);
    SetActive(_bottomBtnsGo, completed);
    SetActive(_viewRectT, completed);
    SetTimeScaleGroupActive(completed);
    SetActive(_pauseBtn, completed);
    if (completed || !_data || !_tutorial) return;
    // Sets the balance rather than adding to it, so a tutorial round starts from 80 whatever was
    // there.
    _data->Money = 80;
    _tutorial->StartCurrentStep.Subscribe([this] { OnStartTutorStep(); }).AddTo(ShowtimeDisposables());
    _tutorial->CompleteCurrentStep.Subscribe([this] { OnCompletedTutorStep(); }).AddTo(ShowtimeDisposables());
    // Fired after both subscriptions, since a step started by it would otherwise pass unseen.
    _tutorial->StartTutorial.Fire();
}

void UIWGameplay::OnShowEnd() {
    // Empty handles are filtered out, so Subscribes runs with a level in place. _level is assigned
    // first because Subscribes reads it.
    if (_world)
        _world->CurrentLevel.Where([](const Engine::Handle<Core::LevelData>& l) { return static_cast<bool>(l); })
            .Subscribe([this](const Engine::Handle<Core::LevelData>& l) {
                _level = l;
                Subscribes();
            })
            .AddTo(ShowtimeDisposables());
    Engine::SubscriptionBag& buttons = ButtonsBindingsDisposables();
    if (_toggleBtn)
        ButtonStreamExtension::OnThrottledClickAsObservable(_toggleBtn.Get(), kButtonThrottle).Subscribe([this] { BottomAreaToggle(false); }).AddTo(buttons);
    // The tab's own state is inverted, so a click on the active tab closes it and a click on the
    // other one switches.
    if (_attackTabBtn)
        ButtonStreamExtension::OnThrottledClickAsObservable(_attackTabBtn.Get(), kButtonThrottle).Subscribe([this] { OnAttackTabToggle(!_attackTabState); }).AddTo(buttons);
    if (_defenceTabBtn)
        ButtonStreamExtension::OnThrottledClickAsObservable(_defenceTabBtn.Get(), kButtonThrottle).Subscribe([this] { OnDefenceTabToggle(!_defenceTabState); }).AddTo(buttons);
    if (_pauseBtn)
        ButtonStreamExtension::OnThrottledClickAsObservable(_pauseBtn.Get(), kButtonThrottle).Subscribe([this] { DisplayPausePanel().Forget(); }).AddTo(ShowtimeDisposables());
    Engine::EveryFrame().Subscribe([this] {
        FollowRoundMenu();
        PulseHealthBar();
    }).AddTo(ShowtimeDisposables());
    if (_world) {
        // Packs fly to these while the HUD shows them.
        Engine::Handle<AppManagers::MWorld> world = _world;
        _world->SetCurrencyTarget(CurrencyType::Money, _moneyTarget.Get());
        _world->SetCurrencyTarget(CurrencyType::Gems, _gemsTarget.Get());
        // Clears both targets when the show's bag is disposed, so the world does not keep pointers
        // into a hidden window.
        ShowtimeDisposables().Add(Engine::Disposable::Create([world] {
            if (!world) return;
            world->SetCurrencyTarget(CurrencyType::Money, nullptr);
            world->SetCurrencyTarget(CurrencyType::Gems, nullptr);
        }));
    }
}

// Red up to 0.15, then two linear blends that meet at amber at 0.35 and end in green at 0.6, so
// the colour has no jumps. For 0.25 the blend is (0.25 - 0.15) / 0.2 = 0.5, halfway from red to
// amber: about (0.96, 0.45, 0.13).
Engine::Color UIWGameplay::TowerBarColor(float fraction) {
    const Engine::Color green{0.30f, 0.85f, 0.30f, 1}, amber{1.0f, 0.72f, 0.12f, 1}, red{0.92f, 0.18f, 0.14f, 1};
    auto mix = [](const Engine::Color& a, const Engine::Color& b, float t) {
        t = Engine::Clamp01(t);
        return Engine::Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
    };
    if (!(fraction > 0.15f)) return red;  // NaN reads as empty
    if (fraction < 0.35f) return mix(red, amber, (fraction - 0.15f) / 0.2f);
    if (fraction < 0.6f) return mix(amber, green, (fraction - 0.35f) / 0.25f);
    return green;
}

// Zero from a quarter of health up, and for NaN, so a healthy bar stands still.
float UIWGameplay::LowHealthPulse(float fraction, double seconds) {
    if (!(fraction < 0.25f)) return 0;
    constexpr double kBeatsPerSecond = 2.0;
    // A raised cosine from 0 to 1, twice a second: 0 s gives 0, 0.25 s gives 1, 0.5 s gives 0
    // again.
    return static_cast<float>(0.5 - 0.5 * std::cos(seconds * kBeatsPerSecond * 2 * 3.14159265358979));
}

// Runs each frame even without a pulse: with pulse 0 it writes the plain colour and scale 1, which
// undoes the last swell once health recovers. The real-time clock keeps the beat apart from the
// round's speed.
void UIWGameplay::PulseHealthBar() {
    if (!_hpFillImg) return;
    const float pulse = LowHealthPulse(_hpFraction, Engine::Time::RealtimeSinceStartup());
    const Engine::Color base = TowerBarColor(_hpFraction);
    // Toward white at the beat's peak, and the whole bar swells a little with it.
    const float k = 0.45f * pulse;
    // Each channel covers k of its distance to 1: at full pulse k is 0.45, so 0.18 goes to 0.18 +
    // 0.82 * 0.45 = 0.549.
    _hpFillImg->SetColor({base.r + (1 - base.r) * k, base.g + (1 - base.g) * k, base.b + (1 - base.b) * k, 1});
    if (Engine::SceneObject* plate = _hpFillImg->GetSceneObject().Parent()) plate->GetTransform().SetLocalScale(Engine::Vec3::One() * (1 + 0.05f * pulse));
}

void UIWGameplay::PopCounter(Engine::RectTransform* counter) {
    if (!counter) return;
    counter->SetLocalScale(Engine::Vec3::One() * 1.25f);
    Engine::Tweens::ScaleLocal(counter, Engine::Vec3::One(), 0.2f).SetEase(Engine::Ease::OutBack);
}

// Asks the panel itself instead of keeping a flag, so a close by the panel's own buttons is
// noticed too. An unregistered panel counts as closed.
bool UIWGameplay::RoundMenuOpen() const {
    auto* panel = Trevalo::Core::UI::UIM::ResolveUIEntity<UIPPausePanel>();
    return panel && panel->GetSceneObject().ActiveSelf();
}

void UIWGameplay::FollowRoundMenu() {
    const bool open = RoundMenuOpen();
    if (_roundRunningGo && _roundRunningGo->ActiveSelf() != open) _roundRunningGo->SetActive(open);
    if (open) {
        if (Controls::MenuPressed() || Controls::BackPressed())
            if (auto* panel = Trevalo::Core::UI::UIM::ResolveUIEntity<UIPPausePanel>()) panel->Hide(true).Forget();
        // Returning here keeps one press from closing the menu and opening it again in the same
        // frame, and leaves the speed controls dead while it is open.
        return;
    }
    if (Controls::MenuPressed() && _pauseBtn && _pauseBtn->GetSceneObject().ActiveInHierarchy()) {
        // Not before the tutorial has revealed the button.
        DisplayPausePanel().Forget();
        return;
    }
    FollowSpeedControls();
}

void UIWGameplay::FollowSpeedControls() {
    Core::TimeController* time = _level ? _level->TimeController() : nullptr;
    // Only where the speed buttons are shown: the tutorial keeps the round at 1x.
    if (!time || !_timeScaleNextBtn || !_timeScaleNextBtn->GetSceneObject().ActiveInHierarchy()) return;
    const int step = Controls::SpeedStep();
    if (step > 0) time->NextTimeScaleLvl.Fire();
    if (step < 0) time->PrevTimeScaleLvl.Fire();
    const int picked = Controls::SpeedPicked();
    // A negative pick leaves the speed as it is, and one above MaxLvl is cut down to it.
    if (picked >= 0) time->TimeScaleLvl = std::min(picked, Core::TimeController::MaxLvl);
}

Engine::Task<> UIWGameplay::DisplayPausePanel() {
    UIPPausePanel* panel = Trevalo::Core::UI::UIM::ResolveUIEntity<UIPPausePanel>();
    if (!panel) {
        LogError("The pause panel is not registered.");
        co_return;
    }
    co_await panel->Display();
}

void UIWGameplay::Subscribes() {
    if (!_level) return;
    Engine::SubscriptionBag& bag = ShowtimeDisposables();
    Components::CPlayer* player = _level->Player();
    if (Components::CHealth* health = player ? player->Health() : nullptr) {
        Engine::Handle<Components::CHealth> h = health;
        // Either value changes the ratio, so both are watched; the one that did not change is read
        // from the component, whose handle may have gone empty.
        health->CurrentHp.Subscribe([this, h](float hp) { if (h) HpHandler(hp, h->MaxHp.Value()); }).AddTo(bag);
        health->MaxHp.Subscribe([this, h](float max) { if (h) HpHandler(h->CurrentHp.Value(), max); }).AddTo(bag);
    }
    if (Core::WaveController* waves = _level->WaveController()) {
        waves->CurrentWave.Subscribe([this](int i) { if (_waveText) _waveText->SetText(fmt::format("Wave {}", i + 1)); }).AddTo(bag);
        waves->WaveTimer.Subscribe([this](float v) { WaveHandler(v); }).AddTo(bag);
    }
    if (Core::TimeController* time = _level->TimeController()) {
        time->TimeScaleLvl.Subscribe([this](int k) {
            // Level 0 reads 1x, 1 reads 1.5x and 2 reads 2x.
            if (_timeScaleTxt) _timeScaleTxt->SetText(fmt::format("{}x", static_cast<float>(k) * 0.5f + 1.0f));
        }).AddTo(bag);
        Engine::Handle<Core::TimeController> t = time;
        if (_timeScalePrevBtn)
            ButtonStreamExtension::OnThrottledClickAsObservable(_timeScalePrevBtn.Get(), kSpeedThrottle).Subscribe([t] { if (t) t->PrevTimeScaleLvl.Fire(); }).AddTo(ButtonsBindingsDisposables());
        if (_timeScaleNextBtn)
            ButtonStreamExtension::OnThrottledClickAsObservable(_timeScaleNextBtn.Get(), kSpeedThrottle).Subscribe([t] { if (t) t->NextTimeScaleLvl.Fire(); }).AddTo(ButtonsBindingsDisposables());
    }
    if (_data) {
        // Taken before subscribing, so the counters pop for a gain over this balance and not for
        // the balance itself.
        _shownMoney = _data->Money.Value();
        _shownGems = _data->Gems.Value();
        _data->Money.Subscribe([this](int m) {
            if (_moneyTxt) _moneyTxt->SetText(fmt::format("{}", m));
            if (m > _shownMoney) PopCounter(_moneyCounter.Get());
            _shownMoney = m;
        }).AddTo(bag);
        _data->Gems.Subscribe([this](int g) {
            if (_gemsTxt) _gemsTxt->SetText(fmt::format("{}", g));
            if (g > _shownGems) PopCounter(_gemsCounter.Get());
            _shownGems = g;
        }).AddTo(bag);
    }
}

void UIWGameplay::HpHandler(float currentHp, float maxHp) {
    // Health below zero is drawn as empty: -5 of 100 reads "0/100".
    const float c = std::max(currentHp, 0.0f);
    // Stored in a field because PulseHealthBar reads it each frame to colour and swell the bar.
    _hpFraction = c / maxHp;
    if (_hpFillImg) {
        _hpFillImg->SetFillAmount(_hpFraction);
        _hpFillImg->SetColor(TowerBarColor(_hpFraction));
    }
    if (_hpText) _hpText->SetText(fmt::format("{}/{}", static_cast<int>(c), static_cast<int>(maxHp)));
}

void UIWGameplay::WaveHandler(float val) {
    const float duration = _config && _config->Core() ? _config->Core()->waveDuration : 0.0f;
    if (_waveFillImg) _waveFillImg->SetFillAmount(val / duration);
}

// byTabBtn tells who flips the area. A tab button has already set the tab states, so they are left
// alone; the toggle button has not, so closing switches both tabs off and opening restores the tab
// in _lastTab.
void UIWGameplay::BottomAreaToggle(bool byTabBtn) {
    _bottomAreaState = !_bottomAreaState;
    const bool open = _bottomAreaState;
    SetActive(_bottomAreaGo, open);
    if (!byTabBtn) {
        if (!open) {
            AttackTabStateHandler(false);
            DefenceTabStateHandler(false);
        } else if (_lastTab == 1) {
            DefenceTabStateHandler(true);
        } else {
            AttackTabStateHandler(true);
        }
    }
    SetActive(_toggleActiveIcon, open);
    SetActive(_toggleInactiveIcon, !open);
    if (_viewRectT) _viewRectT->SetAnchoredPosition(open ? Engine::Vec2{0, 0} : _viewHiddenPos);
    // _lastTab outlives the closing, so the sprite matches the tab that the toggle button would
    // open next.
    if (_backImage) _backImage->SetSprite(_lastTab == 1 ? _defenceTabSprite.Get() : _attackTabSprite.Get());
    if (auto* camera = Managers::Resolve<AppManagers::MCamera>()) camera->SetPosition(open);
}

void UIWGameplay::AttackTabStateHandler(bool state) {
    _attackTabState = state;
    SetActive(_attackTabGo, state);
    SetActive(_attackTabBtnInactiveStateGo, !state);
    SetActive(_attackTabBtnActiveStateGo, state);
    // Switching off leaves _lastTab alone, so it still names the last opened tab when the area
    // opens again.
    if (state) _lastTab = 0;
}

void UIWGameplay::DefenceTabStateHandler(bool state) {
    _defenceTabState = state;
    SetActive(_defenceTabGo, state);
    SetActive(_defenceTabBtnInactiveStateGo, !state);
    SetActive(_defenceTabBtnActiveStateGo, state);
    if (state) _lastTab = 1;
}

// Called with the wanted state. From closed, true opens the area; with the other tab active, both
// flags are briefly true, so the other is switched off and the area stays open; false closes the
// area, as no tab is left.
void UIWGameplay::OnAttackTabToggle(bool state) {
    AttackTabStateHandler(state);
    if (_attackTabState && _defenceTabState) {
        DefenceTabStateHandler(false);
        return;
    }
    BottomAreaToggle(true);
}

void UIWGameplay::OnDefenceTabToggle(bool state) {
    DefenceTabStateHandler(state);
    if (_attackTabState && _defenceTabState) {
        AttackTabStateHandler(false);
        return;
    }
    BottomAreaToggle(true);
}

// Hands out a reference, so a bad index or an empty slot throws here with the hint's number
// instead of failing at the caller.
UITutorialStep& UIWGameplay::Hint(int index) const {
    if (index < 0 || index >= static_cast<int>(_tutorSteps.size()) || !_tutorSteps[static_cast<std::size_t>(index)])
        throw Engine::IndexOutOfRangeError(fmt::format("[UIWGameplay]: no tutorial hint {} (the window has {}).", index, _tutorSteps.size()));
    return *_tutorSteps[static_cast<std::size_t>(index)];
}

// Ends the current step on the button's first click. The callback holds a handle to MTutorial, not
// the window. With no button nothing is bound.
void UIWGameplay::WatchFirstClick(Engine::Button* button) {
    if (!button) return;
    Engine::Handle<AppManagers::MTutorial> tutorial = _tutorial;
    ButtonStreamExtension::OnFirstClickAsObservable(button).Subscribe([tutorial] {
        if (tutorial) tutorial->CompleteCurrentStep.Fire();
    }).AddTo(ShowtimeDisposables());
}

void UIWGameplay::OnStartTutorStep() {
    const int s = _tutorial->CurrentStep.Value();
    // The size is cast before the subtraction: with no hints the limit is -1 and step 0 returns,
    // while an unsigned size would wrap.
    if (s > static_cast<int>(_tutorSteps.size()) - 1) return;
    int hint = s;
    switch (s) {
        // Step 0 reveals the bottom controls, which the tab clicks awaited in steps 2 and 4 need.
        case 0:
            SetActive(_backTabGo, true);
            SetActive(_bottomBtnsGo, true);
            SetActive(_viewRectT, true);
            break;
        case 2: WatchFirstClick(_attackTabBtn.Get()); break;
        case 3: WatchFirstClick(_dmgStatElem ? _dmgStatElem->UpgradeBtn() : nullptr); break;
        case 4: WatchFirstClick(_defenceTabBtn.Get()); break;
        case 5: WatchFirstClick(_hpStatElem ? _hpStatElem->UpgradeBtn() : nullptr); break;
        case 7:
            SetActive(_pauseBtn, true);
            SetTimeScaleGroupActive(true);
            WatchFirstClick(_timeScaleNextBtn.Get());
            // Step 7 has two hints, 8 for an open bottom area and 7 for a closed one, so the list
            // must hold at least 9 entries for the open case not to throw.
            hint = _bottomAreaState ? 8 : 7;
            break;
        default: break;
    }
    Hint(hint).Show();
}

void UIWGameplay::OnCompletedTutorStep() {
    const int s = _tutorial->CurrentStep.Value();
    if (s > static_cast<int>(_tutorSteps.size()) - 1) return;
    Hint(s == 7 ? (_bottomAreaState ? 8 : 7) : s).Hide();
}

// Starts the flight now and pays later: the money is added when the animator next reports
// completion. First() ends the subscription after that, so later flights do not pay this count
// again.
void UIWGameplay::OnMoneyPickup(std::pair<int, Engine::Vec3> pickup) {
    if (!_rewardAnimator) throw Engine::NullReferenceError("[UIWGameplay]: the window has no reward animator.");
    _rewardAnimator->SpawnReward(4, pickup.second, _rewardAnimator->Target(), true);
    Engine::Handle<AppManagers::MData> data = _data;
    const int count = pickup.first;
    // Not tied to the show: a flight that lands after the window hid still pays.
    _rewardAnimator->OnComplete.First().Subscribe([data, count] { if (data) data->Money = Trevalo::Utilities::SaturatingAdd(data->Money.Value(), count); });
}

// Same delayed payment as for money, aimed at the gems label; without that label the flight gets a
// null target.
void UIWGameplay::OnGemsPickup(std::pair<int, Engine::Vec3> pickup) {
    if (!_rewardAnimator) throw Engine::NullReferenceError("[UIWGameplay]: the window has no reward animator.");
    _rewardAnimator->SpawnReward(2, pickup.second, _gemsTxt ? &_gemsTxt->GetTransform() : nullptr, false);
    Engine::Handle<AppManagers::MData> data = _data;
    const int count = pickup.first;
    _rewardAnimator->OnComplete.First().Subscribe([data, count] { if (data) data->Gems = Trevalo::Utilities::SaturatingAdd(data->Gems.Value(), count); });
}

}  // namespace Oskerra::Quorrin::UI
