#pragma once
// The tutorial manager: owns the step counter and the step signals of the nine-step in-round
// tutorial and the two-step menu tutorial. It completes the steps that wait for kills or time
// (0, 1 and 6), freezes game time from the completion of step 1 to that of step 5 and saves the
// completion flag; the windows show the hints and complete the steps that wait for a click.

#include "engine/async/task.h"
#include "engine/core/reflection.h"
#include "engine/reactive/reactive_value.h"
#include "engine/reactive/signal.h"
#include "framework/managers/typed_manager.h"

namespace Oskerra::Quorrin::AppManagers {

class MData;

class MTutorial : public Trevalo::Core::ManagersCore::Manager<MTutorial> {
    ENGINE_REFLECTED(MTutorial)
public:
    /// Starts the in-round tutorial: StartCurrentStep fires 1.5 s of game time later.
    Engine::Signal<> StartTutorial;
    /// The current step begins (the manager reacts first, then the windows).
    Engine::Signal<> StartCurrentStep;
    /// The current step is done; the counter moves on 2 frames later.
    Engine::Signal<> CompleteCurrentStep;
    /// Starts the menu tutorial at step 0.
    Engine::Signal<> StartMenuTutorial;
    /// The step counter; in memory only, 0 at every start.
    Engine::ReactiveValue<int> CurrentStep{0};

    /// Arms what completes the current step: the kill watch (0) or a timer (1 and 6).
    void OnStartStep();
    /// Logs, waits 2 frames, raises the counter and starts what follows the new step.
    Engine::Task<> OnCompletedStep();
    /// Step 0, started at once.
    void OnStartMenuTutorial();

protected:
    Engine::Task<> ManagerInitialization() override;

private:
    void FireAfter(float gameSeconds, const Engine::Signal<>& signal);
    /// FireAfter for a step's timer: dropped when the round it was armed in has ended, or when a
    /// round has started since it was armed.
    void FireStepAfter(float gameSeconds, const Engine::Signal<>& signal);

    Engine::Handle<MData> _data;
    int _roundsStarted = 0;
    bool _watchingRounds = false;
};

}  // namespace Oskerra::Quorrin::AppManagers
