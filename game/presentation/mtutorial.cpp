#include "game/presentation/mtutorial.h"

#include <fmt/format.h>

#include "engine/async/awaitables.h"
#include "engine/core/time.h"
#include "engine/reactive/streams.h"
#include "framework/managers/managers.h"
#include "game/config/mdata.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/mworld.h"

namespace Oskerra::Quorrin::AppManagers {

using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(MTutorial, "Oskerra.Quorrin.AppManagers.MTutorial") {}

Engine::Task<> MTutorial::ManagerInitialization() {
    _data = co_await Managers::ResolveAsync<MData>();
    StartCurrentStep.Subscribe([this] { OnStartStep(); }).AddTo(LifetimeDisposables);
    CompleteCurrentStep.Subscribe([this] { OnCompletedStep().Forget(); }).AddTo(LifetimeDisposables);
    StartTutorial.Subscribe([this] { FireAfter(1.5f, StartCurrentStep); }).AddTo(LifetimeDisposables);
    StartMenuTutorial.Subscribe([this] { OnStartMenuTutorial(); }).AddTo(LifetimeDisposables);
}

void MTutorial::FireAfter(float gameSeconds, const Engine::Signal<>& signal) {
    Engine::Timer(gameSeconds).Subscribe([&signal] { signal.Fire(); }).AddTo(LifetimeDisposables);
}

void MTutorial::FireStepAfter(float gameSeconds, const Engine::Signal<>& signal) {
    // A step's timer belongs to the screen it was armed on: fired after that round ended, or in a
    // round started since (a menu step's timer), it would move the tutorial on behind another
    // screen, and at step 2 freeze game time for the next round.
    auto* game = Managers::Resolve<MGame>();
    if (game && !_watchingRounds) {
        // Rounds started before the first step timer change nothing: only later ones are counted.
        game->OnRoundStarted.Subscribe([this] { ++_roundsStarted; }).AddTo(LifetimeDisposables);
        _watchingRounds = true;
    }
    const bool inRound = game && game->RoundIsActive;
    Engine::Handle<MGame> round = game;
    Engine::Timer(gameSeconds).Subscribe([this, &signal, round, inRound, serial = _roundsStarted] {
        if (serial != _roundsStarted || (inRound && !(round && round->RoundIsActive))) return;
        signal.Fire();
    }).AddTo(LifetimeDisposables);
}

void MTutorial::OnStartStep() {
    switch (CurrentStep.Value()) {
        case 0: {
            auto* world = Managers::Resolve<MWorld>();
            Core::LevelData* level = world ? world->CurrentLevel.Value().Get() : nullptr;
            if (!level) return;
            // Not tied to a bag: the watch lives as long as the level's counter. The manager may go
            // first, so the handler checks it.
            Engine::Handle<MTutorial> self = this;
            level->KillCounter.Subscribe([self](int kills) {
                if (kills == 2 && self) self->CompleteCurrentStep.Fire();
            });
            return;
        }
        case 1: FireStepAfter(2.5f, CompleteCurrentStep); return;
        case 6: FireStepAfter(3.0f, CompleteCurrentStep); return;
        default: return;
    }
}

Engine::Task<> MTutorial::OnCompletedStep() {
    Log(fmt::format("Step {} is completed.", CurrentStep.Value()));
    co_await Engine::Frames(2);
    const int v = CurrentStep.Value() + 1;
    CurrentStep = v;
    switch (v) {
        case 2:
            if (_data && !_data->TutorialCompleted.Value()) {
                Engine::Time::SetTimeScale(0);
                StartCurrentStep.Fire();
            }
            break;
        case 6:
            Engine::Time::SetTimeScale(1);
            StartCurrentStep.Fire();
            break;
        case 7: FireStepAfter(5.0f, StartCurrentStep); break;
        case 8:
            Log("Tutorial is completed!");
            if (_data) {
                _data->TutorialCompleted = true;
                _data->SaveData();
            }
            break;
        case 1:
        case 3:
        case 4:
        case 5: StartCurrentStep.Fire(); break;
        default: break;
    }
}

void MTutorial::OnStartMenuTutorial() {
    CurrentStep = 0;
    StartCurrentStep.Fire();
}

}  // namespace Oskerra::Quorrin::AppManagers
