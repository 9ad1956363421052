/*
 * Runs the menu screen in phases: OnCreation resolves the four managers, OnShowBegin puts the
 * widgets in their starting state, and OnShowEnd resets the money and connects data, buttons and
 * tutorial. Those subscriptions live in the show-time bag, which LaunchRound empties before
 * handing over to MGame. The tabs share one piece of state, the last opened tab, which also picks
 * the backdrop. The tutorial runs on signals of MTutorial: a started step shows its hint and
 * watches one button, and the first click on that button reports the step as completed.
 */
#include "game/screens/uiw_main.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/async/awaitables.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "framework/managers/managers.h"
#include "framework/ui/uim.h"
#include "framework/utilities/ui_extensions/button_stream_extension.h"
#include "game/config/mconfig.h"
#include "game/config/mdata.h"
#include "game/gameplay/mgame.h"
#include "game/presentation/mtutorial.h"
#include "game/presentation/ui_tutorial_step.h"
#include "game/screens/screen_helpers.h"
#include "game/screens/ui_player_stat_element.h"
#include "game/screens/uip_statistics.h"

namespace Oskerra::Quorrin::UI {

using Screens::SetActive;
using Trevalo::Core::Extensions::ButtonStreamExtension;
using Trevalo::Core::ManagersCore::Managers;

// The manager handles, the last tab and the notice flag are left out of this list: OnCreation
// fills the handles, and the other two are plain run-time state.
ENGINE_REFLECT(UIWMain, "Oskerra.Quorrin.UI.UIWMain") {
    r.Base<Trevalo::Core::UI::UIWindow>()
        .Field("_fireRateStatElem", &UIWMain::_fireRateStatElem)
        .Field("_tutorSteps", &UIWMain::_tutorSteps)
        .Field("_hpTxt", &UIWMain::_hpTxt)
        .Field("_moneyTxt", &UIWMain::_moneyTxt)
        .Field("_gemsTxt", &UIWMain::_gemsTxt)
        .Field("_attackTabGo", &UIWMain::_attackTabGo)
        .Field("_attackActiveGo", &UIWMain::_attackActiveGo)
        .Field("_attackInactiveGo", &UIWMain::_attackInactiveGo)
        .Field("_attackTabBtn", &UIWMain::_attackTabBtn)
        .Field("_defenceTabGo", &UIWMain::_defenceTabGo)
        .Field("_defenceActiveGo", &UIWMain::_defenceActiveGo)
        .Field("_defenceInactiveGo", &UIWMain::_defenceInactiveGo)
        .Field("_defenceTabBtn", &UIWMain::_defenceTabBtn)
        .Field("_playBtn", &UIWMain::_playBtn)
        .Field("_statsBtn", &UIWMain::_statsBtn)
        .Field("_playActiveGo", &UIWMain::_playActiveGo)
        .Field("_playInactiveGo", &UIWMain::_playInactiveGo)
        .Field("_backImage", &UIWMain::_backImage)
        .Field("_attackTabSprite", &UIWMain::_attackTabSprite)
        .Field("_defenceTabSprite", &UIWMain::_defenceTabSprite)
        .Field("_noticeGo", &UIWMain::_noticeGo)
        .Field("_noticeTxt", &UIWMain::_noticeTxt)
        .Field("_noticeBtn", &UIWMain::_noticeBtn);
}

// Builds the text from the outcome alone, so an empty result doubles as "show nothing" in
// ShowRecoveryNotice. A reset names just the first kept file: "/saves/old.bak" gives "kept as
// old.bak in /saves."
std::string UIWMain::RecoveryNotice(const Engine::KeyValueStore::Recovery& recovery) {
    using Outcome = Engine::KeyValueStore::Recovery::Outcome;
    switch (recovery.outcome) {
        case Outcome::None: return {};
        case Outcome::RestoredFromBackup: return "Your progress was restored from a backup.";
        case Outcome::Reset:
            if (recovery.keptAs.empty()) return "Your progress could not be read and was reset.";
        {
            // The name and its folder apart: a label wraps at spaces, and a whole path is one long word.
            const std::filesystem::path kept(recovery.keptAs.front());
            return "Your progress could not be read and was reset; the damaged file was kept as " + kept.filename().string() + " in " +
                   kept.parent_path().string() + ".";
        }
    }
    // Reached just for a value outside the three outcomes; it counts as no notice.
    return {};
}

// Runs at each show, so it must also hide: without MData the text is empty, and after a dismissal
// _noticeSeen keeps the notice away although the store still reports the same outcome.
void UIWMain::ShowRecoveryNotice() {
    const std::string text = _data ? RecoveryNotice(_data->StoreRecovery()) : std::string();
    const bool show = !text.empty() && !_noticeSeen;
    if (show && _noticeTxt) _noticeTxt->SetText(text);
    SetActive(_noticeGo, show);
}

void UIWMain::DismissRecoveryNotice() {
    _noticeSeen = true;
    SetActive(_noticeGo, false);
}

Engine::Task<> UIWMain::OnCreation() {
    _data = co_await Managers::ResolveAsync<AppManagers::MData>();
    _config = co_await Managers::ResolveAsync<AppManagers::MConfig>();
    _game = co_await Managers::ResolveAsync<AppManagers::MGame>();
    _tutorial = co_await Managers::ResolveAsync<AppManagers::MTutorial>();
}

// Neither transition waits for anything, so the menu appears and goes without an animation.
Engine::Task<> UIWMain::ShowAnimation() { co_return; }
Engine::Task<> UIWMain::HideAnimation() { co_return; }

void UIWMain::OnShowBegin() {
    // A hint may still be open from the previous show, because launching a round drops the
    // subscription that would have hidden it.
    for (auto& hint : _tutorSteps)
        if (hint) hint->HideNow();
    // Must precede DefaultMenuState: before the tutorial is done AttackTab(false) leaves _lastTab
    // alone, and the backdrop would keep the tab of the previous show.
    _lastTab = 0;
    DefaultMenuState();
    // Release builds log nothing: this is the only way the player learns the store was recovered.
    ShowRecoveryNotice();
}

// Any number other than 0 selects the defence sprite.
void UIWMain::SetBackdrop(int tab) {
    if (_backImage) _backImage->SetSprite(tab == 0 ? _attackTabSprite.Get() : _defenceTabSprite.Get());
}

// Also the answer to a tap on an open tab. With the tutorial done, tapping open Defence goes back
// to Attack, _lastTab 0; before that both tabs close, and _lastTab stays 1 with the defence
// backdrop.
void UIWMain::DefaultMenuState() {
    ShowHideButtons(true);
    AttackTab(_data && _data->TutorialMenuCompleted.Value());
    DefenceTab(false);
    SetActive(_backImage, true);
    SetBackdrop(_lastTab);
}

// Does not touch the other tab, so callers pair it with DefenceTab to keep one open at a time.
// Closing leaves _lastTab and the backdrop as they were.
void UIWMain::AttackTab(bool state) {
    SetActive(_attackTabGo, state);
    SetActive(_attackActiveGo, state);
    SetActive(_attackInactiveGo, !state);
    if (!state) return;
    _lastTab = 0;
    SetBackdrop(0);
}

void UIWMain::DefenceTab(bool state) {
    SetActive(_defenceTabGo, state);
    SetActive(_defenceActiveGo, state);
    SetActive(_defenceInactiveGo, !state);
    if (!state) return;
    _lastTab = 1;
    SetBackdrop(1);
}

void UIWMain::ShowHideButtons(bool show) {
    SetActive(_playBtn, show);
    SetActive(_statsBtn, show);
    SetActive(_attackTabBtn, show);
    SetActive(_defenceTabBtn, show);
}

void UIWMain::OnShowEnd() {
    Engine::SubscriptionBag& bag = ShowtimeDisposables();
    // Without either manager the money is not reset or saved and no button responds. The other two
    // are checked where they are used: no MTutorial skips the tutorial, no MGame makes LaunchRound
    // throw.
    if (!_data || !_config) {
        LogError("The menu cannot bind: MData or MConfig did not register.");
        return;
    }
    // Set ahead of the save and the bindings, so both work from the menu's amount and not from
    // what the round left.
    _data->Money = kMenuMoney;
    // Packs of the last round still flying at its end paid after its save; the menu is past them.
    _data->SaveData();
    _data->Money.Subscribe([this](int money) { if (_moneyTxt) _moneyTxt->SetText(fmt::format("{}", money)); }).AddTo(bag);
    _data->Gems.Subscribe([this](int gems) { if (_gemsTxt) _gemsTxt->SetText(fmt::format("{}", gems)); }).AddTo(bag);
    // The saved level picks a row of the menu balance table. The fraction is cut off, and the same
    // number fills both sides: 12.7 reads "12/12".
    _data->PlayerLvlHp.Subscribe([this](int h) {
        const int hp = static_cast<int>(UIPlayerStatElement::ClampedRow(_config->PlayerBalanceMenu()->Items, h).Hp);
        if (_hpTxt) _hpTxt->SetText(fmt::format("{}/{}", hp, hp));
    }).AddTo(bag);
    if (_playBtn)
        ButtonStreamExtension::OnThrottledClickAsObservable(_playBtn.Get(), kPlayThrottle).Subscribe([this] { OnPlayButtonClick().Forget(); }).AddTo(bag);
    if (_statsBtn)
        ButtonStreamExtension::OnThrottledClickAsObservable(_statsBtn.Get(), kTabThrottle).Subscribe([this] { OpenStatistics().Forget(); }).AddTo(bag);
    // Needs no throttle, since dismissing twice changes nothing more.
    if (_noticeBtn) _noticeBtn->OnClick().Subscribe([this] { DismissRecoveryNotice(); }).AddTo(bag);
    if (_attackTabBtn)
        ButtonStreamExtension::OnThrottledClickAsObservable(_attackTabBtn.Get(), kTabThrottle).Subscribe([this] {
            if (Screens::ActiveInHierarchy(_attackTabGo)) {
                DefaultMenuState();
                return;
            }
            AttackTab(true);
            DefenceTab(false);
        }).AddTo(bag);
    if (_defenceTabBtn)
        ButtonStreamExtension::OnThrottledClickAsObservable(_defenceTabBtn.Get(), kTabThrottle).Subscribe([this] {
            if (Screens::ActiveInHierarchy(_defenceTabGo)) {
                DefaultMenuState();
                return;
            }
            AttackTab(false);
            DefenceTab(true);
        }).AddTo(bag);
    if (!_data->TutorialMenuCompleted.Value() && _tutorial) {
        // Both handlers are subscribed before the tutorial is fired below; a step started in
        // response would otherwise go unheard.
        _tutorial->StartCurrentStep.Subscribe([this] { OnTutorialStepStart(); }).AddTo(bag);
        _tutorial->CompleteCurrentStep.Subscribe([this] { OnTutorialStepCompleted().Forget(); }).AddTo(bag);
        _tutorial->StartMenuTutorial.Fire();
    }
}

Engine::Task<> UIWMain::OpenStatistics() {
    UIPStatistics* panel = Trevalo::Core::UI::UIM::ResolveUIEntity<UIPStatistics>();
    if (!panel) {
        LogError("The statistics panel is not registered.");
        co_return;
    }
    co_await panel->Display();
}

// Dismissing the notice first marks it as seen, so it does not return with the next menu. What is
// hidden here comes back through DefaultMenuState in OnShowBegin.
Engine::Task<> UIWMain::OnPlayButtonClick() {
    DismissRecoveryNotice();
    SetActive(_attackTabGo, false);
    SetActive(_defenceTabGo, false);
    ShowHideButtons(false);
    SetActive(_backImage, false);
    co_await LaunchRound();
}

Engine::Task<> UIWMain::LaunchRound() {
    // Cuts the counters, clicks and tutorial watchers, so the round's changes to money and gems no
    // longer reach the menu's labels.
    ShowtimeDisposables().Clear();
    if (!_game) throw Engine::NullReferenceError("[UIWMain]: MGame did not register; the round cannot launch.");
    co_await _game->LaunchRound();
}

// Throws for an empty entry as well as for a bad index. The negative test comes first, as the cast
// to an unsigned type would turn -1 into a huge index.
UITutorialStep& UIWMain::Hint(int index) const {
    if (index < 0 || index >= static_cast<int>(_tutorSteps.size()) || !_tutorSteps[static_cast<std::size_t>(index)])
        throw Engine::IndexOutOfRangeError(fmt::format("[UIWMain]: no menu tutorial hint {} (the window has {}).", index, _tutorSteps.size()));
    return *_tutorSteps[static_cast<std::size_t>(index)];
}

void UIWMain::OnTutorialStepStart() {
    const int step = _tutorial->CurrentStep.Value();
    // Step 0 waits for the attack tab button, step 1 for the upgrade button of the fire-rate
    // element. If that element is missing, nothing is watched but the hint still shows.
    Engine::Button* watched = step == 0 ? _attackTabBtn.Get() : step == 1 && _fireRateStatElem ? _fireRateStatElem->UpgradeBtn() : nullptr;
    if (step != 0 && step != 1) return;
    if (watched) {
        Engine::Handle<AppManagers::MTutorial> tutorial = _tutorial;
        ButtonStreamExtension::OnFirstClickAsObservable(watched).Subscribe([tutorial] {
            if (tutorial) tutorial->CompleteCurrentStep.Fire();
        }).AddTo(ShowtimeDisposables());
    }
    Hint(step).Show();
}

// Steps other than 0 and 1 have no menu hint, so they skip Hint, which would throw for an index
// beyond the list.
Engine::Task<> UIWMain::OnTutorialStepCompleted() {
    const int step = _tutorial->CurrentStep.Value();
    if (step == 0 || step == 1) Hint(step).Hide();
    if (step == 0) {
        co_await Engine::Frames(3);
        // The manager has moved to step 1 and started it by now: this starts it a second time.
        if (_tutorial) _tutorial->StartCurrentStep.Fire();
    }
    if (_tutorial && _tutorial->CurrentStep.Value() == 1 && _data) _data->TutorialMenuCompleted = true;
}

}  // namespace Oskerra::Quorrin::UI
