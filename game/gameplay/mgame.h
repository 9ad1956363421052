#pragma once
// The round manager: launching a round places the level if needed, switches to the gameplay view,
// opens the gameplay window, arms the win and lose conditions and announces the start; ending it
// disarms them, gives haptic feedback, waits half a second of game time, announces the result,
// advances the level index on a win and opens the round-end window.
//
// The windows and the vibration belong to the folders above gameplay; MGame reaches them through the
// interfaces it declares, at these points and in this order:
//   LaunchRound: [fade, LoadLevel, fade out] > PlayerIdleView(false) > RoundScreens.OpenGameplayWindow
//                > StartGameplay > BindWin > BindLose > OnRoundStarted > LevelLoaded = false
//                > RoundIsActive = true
//   EndRound:    RoundIsActive = false > bindings cleared > OnRoundStopped > RoundFeedback.PlayRoundEnd
//                > 0.5 s of game time > OnRoundFinished > Level + 1 on a win > the store saved
//                > RoundScreens.OpenRoundEndWindow

#include "engine/async/task.h"
#include "engine/platform/input.h"
#include "engine/reactive/signal.h"
#include "engine/reactive/subscription_bag.h"
#include "framework/managers/typed_manager.h"
#include "game/gameplay/round_summary.h"

namespace Oskerra::Quorrin::AppManagers {

class MData;
class MWorld;

class MGame : public Trevalo::Core::ManagersCore::Manager<MGame> {
    ENGINE_REFLECTED(MGame)
public:
    /// Fired once per round when it is set up, before RoundIsActive becomes true.
    Engine::Signal<> OnRoundStarted;
    /// Fired once per round, 0.5 s of game time after its end, with true for a win; subscribers run
    /// before the level index is raised.
    Engine::Signal<bool> OnRoundFinished;
    /// Fired once per round the moment it stops being active, however it ended (won, lost, or left
    /// for the menu), before anything reacts to its result: the level stops its waves and spawning
    /// and the shooting stops on it, so nothing runs on behind the round-end window.
    Engine::Signal<> OnRoundStopped;
    /// Firing either during an active round ends it (only the first firing counts).
    Engine::Signal<> WinConditionReached;
    Engine::Signal<> LoseConditionReached;
    /// True from the end of the round launch to the start of the round end.
    bool RoundIsActive = false;

    /// Starts a round (see the class comment). A second launch during an active round is not guarded.
    Engine::Task<> LaunchRound();
    /// Ends the round; only the win and lose bindings call it.
    Engine::Task<> EndRound(bool victory);
    /// The player left an active round for the menu (the pause panel's main-menu button): disarms the
    /// win and lose conditions, fires OnRoundStopped, puts the game speed back to 1 and saves the
    /// store, announcing no result. Nothing when no round is active.
    void AbandonRound();
    /// Arms the win condition: its first firing ends the round as a win; Space fires it where the
    /// developer tools are allowed (DevTools) and no text field is being edited, and the level's wave
    /// counter fires it once it passes the level's LevelsConfig.WavesToClear (when that is set).
    void BindWin();
    /// Arms the lose condition: its first firing ends the round as a loss; Return fires it, under the
    /// same rule as Space.
    void BindLose();
    /// Completes at once: where round-specific gameplay would begin after the window opened.
    Engine::Task<> StartGameplay();
    /// Waits 0.5 s of game time.
    Engine::Task<> FinishGameplay(bool victory);
    /// The summary of the last finished round (complete when OnRoundFinished has fired); empty before.
    const std::optional<RoundSummary>& LastRoundSummary() const { return _summary.Last(); }

protected:
    Engine::Task<> ManagerInitialization() override;

private:
    static bool RoundKeyDown(Engine::Key key);
    void BindArenaCleared();

    Engine::SubscriptionBag _roundDisposables;
    RoundSummaryRecorder _summary;
    Engine::Handle<MWorld> _mWorld;
    Engine::Handle<MData> _data;
};

}  // namespace Oskerra::Quorrin::AppManagers
