#include "game/gameplay/mgame.h"

#include "engine/core/time.h"

#include "engine/async/awaitables.h"
#include "engine/platform/input.h"
#include "engine/reactive/streams.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigator.h"
#include "framework/managers/managers.h"
#include "framework/ui/uim.h"
#include "framework/utilities/saturating.h"
#include "game/config/app_parameters.h"
#include "game/config/dev_tools.h"
#include "game/config/installed.h"
#include "game/config/mdata.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mworld.h"
#include "game/gameplay/round_feedback.h"
#include "game/gameplay/round_screens.h"
#include "game/gameplay/wave_controller.h"

namespace Oskerra::Quorrin::AppManagers {

using Trevalo::Core::ManagersCore::Managers;
using Trevalo::Core::UI::UIM;

ENGINE_REFLECT(MGame, "Oskerra.Quorrin.AppManagers.MGame") {}

Engine::Task<> MGame::ManagerInitialization() {
    _mWorld = co_await Managers::ResolveAsync<MWorld>();
    _data = co_await Managers::ResolveAsync<MData>();
    if (_mWorld && _data) _summary.Attach(*this, *_mWorld, *_data, LifetimeDisposables);
}

Engine::Task<> MGame::LaunchRound() {
    _roundDisposables.Clear();
    if (!AppCore::AppParameters::LoadLevelInMenu) {
        co_await UIM::Fade(0.5f);
        co_await _mWorld->LoadLevel();
        UIM::FadeOut(0.5f);
    }
    _mWorld->PlayerIdleView(false);
    Installed<RoundScreens>::Get().OpenGameplayWindow();
    co_await StartGameplay();
    BindWin();
    BindLose();
    OnRoundStarted.Fire();
    _mWorld->LevelLoaded = false;
    RoundIsActive = true;
}

bool MGame::RoundKeyDown(Engine::Key key) {
    // Read only on a key press, so the check costs nothing in a frame without one.
    // Return presses the widget in a shown focus ring instead.
    return Engine::Input::GetKeyDown(key) && !(key == Engine::Key::Return && Engine::FocusNavigator::InUseNow()) &&
           Configs::DevTools::RoundKeysArmed(Configs::DevTools::Allowed(), Engine::EventSystem::TextInputActiveNow());
}

void MGame::BindWin() {
    WinConditionReached.First().Subscribe([this] { EndRound(true); }).AddTo(_roundDisposables);
    Engine::EveryFrame().Subscribe([this] {
        if (RoundKeyDown(Engine::Key::Space)) WinConditionReached.Fire();
    }).AddTo(_roundDisposables);
    BindArenaCleared();
}

void MGame::BindArenaCleared() {
    const int waves = _mWorld ? _mWorld->WavesToClear() : 0;
    Core::LevelData* level = _mWorld ? _mWorld->CurrentLevel.Value().Get() : nullptr;
    Core::WaveController* controller = level ? level->WaveController() : nullptr;
    if (waves <= 0 || !controller) return;
    // The counter passes the last wave to clear when the next one would begin: the break after it
    // (and the wave's reward) comes first.
    controller->CurrentWave.Where([waves](const int& wave) { return wave >= waves; }).Subscribe([this] {
        Log("Arena cleared.");
        WinConditionReached.Fire();
    }).AddTo(_roundDisposables);
}

void MGame::BindLose() {
    LoseConditionReached.First().Subscribe([this] { EndRound(false); }).AddTo(_roundDisposables);
    Engine::EveryFrame().Subscribe([this] {
        if (RoundKeyDown(Engine::Key::Return)) LoseConditionReached.Fire();
    }).AddTo(_roundDisposables);
}

Engine::Task<> MGame::EndRound(bool victory) {
    RoundIsActive = false;
    // Disarms both conditions: whichever fired first is the only one that ends the round.
    _roundDisposables.Clear();
    OnRoundStopped.Fire();
    Installed<RoundFeedback>::Get().PlayRoundEnd(victory);
    co_await FinishGameplay(victory);
    OnRoundFinished.Fire(victory);
    if (victory) _data->Level = Trevalo::Utilities::SaturatingAdd(_data->Level.Value(), 1);
    // The round's result, its gems and the counters its listeners raised survive a crash from here.
    _data->SaveData();
    // Bound to the round manager like the rest of this routine: a manager gone meanwhile opens nothing.
    co_await Installed<RoundScreens>::Get().OpenRoundEndWindow(victory).BindTo(this);
}

Engine::Task<> MGame::StartGameplay() { co_return; }

Engine::Task<> MGame::FinishGameplay(bool) { co_await Engine::Delay(0.5f); }

void MGame::AbandonRound() {
    if (!RoundIsActive) return;
    // Without this the round's Space/Return bindings stayed armed in the menu: a key press there
    // ended a round that was no longer on screen and opened its round-end window over the menu.
    RoundIsActive = false;
    _roundDisposables.Clear();
    OnRoundStopped.Fire();
    Engine::Time::SetTimeScale(1.0f);
    // Gems picked up in the round are the player's whether or not it ended in a result.
    if (_data) _data->SaveData();
    Log("Round abandoned.");
}

}  // namespace Oskerra::Quorrin::AppManagers
