#include "game/presentation/mtutorial.h"

#include <fmt/format.h>

#include "engine/async/awaitables.h"
#include "engine/core/time.h"
#include "engine/reactive/streams.h"
#include "framework/managers/managers.h"
#include "game/config/mdata.h"
#include "game/gameplay/level_data.h"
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
        case 1: FireAfter(2.5f, CompleteCurrentStep); return;
        case 6: FireAfter(3.0f, CompleteCurrentStep); return;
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
        case 7: FireAfter(5.0f, StartCurrentStep); break;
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
