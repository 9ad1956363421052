#include "game/app/app_core.h"

#include "engine/core/build.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/platform/input.h"
#include "framework/ecs/systems.h"
#include "framework/ecs/systems_container.h"
#include "framework/managers/managers.h"
#include "framework/operations/operations.h"
#include "framework/ui/uim.h"
#include "game/app/preload_operation.h"
#include "game/config/app_parameters.h"
#include "game/config/mdata.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/mworld.h"
#include "game/screens/uiw_main.h"

namespace Oskerra::Quorrin::AppCore {

using Trevalo::Core::ManagersCore::Managers;
using Trevalo::Core::UI::UIM;

Engine::ReactiveValue<bool> AppCore::AppInitialized{false};

ENGINE_REFLECT(AppCore, "Oskerra.Quorrin.AppCore.AppCore") { r.Base<Trevalo::Utilities::MBWithLog>(); }

void AppCore::ResetForNewRun() { AppInitialized.SetValue(false); }

void AppCore::WhenStarted() { Run().Forget(); }

Engine::Task<> AppCore::Run() {
    // A broken start leaves the loading screen up for good; in a release build nothing would say
    // why, so the failure stops the run and reaches the user through the loop's driver.
    try {
        co_await StartSequence();
    } catch (const std::exception& e) {
        Engine::Runtime::Current().Loop().Fail(std::string("the start sequence stopped: ") + e.what());
    }
}

void AppCore::ApplySettings() {
    Engine::Runtime::Current().Loop().SetTargetFrameRate(kTargetFrameRate);
    if constexpr (!Engine::Build::kIsDevelopment) {
        Engine::Input::SetMultiTouchEnabled(false);
        Engine::Log::SetEnabled(false);
    }
}

void AppCore::SetUpPublisherKit() {
    // The advertising/analytics kit is not part of this product; nothing stands in its place.
    if constexpr (Engine::Build::kIsDevelopment) Log("Publisher kit: not included in this build");
}

Engine::Task<> AppCore::StartSequence() {
    ApplySettings();
    co_await Trevalo::Core::OperationsCore::Operations::Run<AppOperations::PreloadOperation>();
    co_await Managers::AllManagersRegistration();

    Trevalo::Core::ECS::ESystems::CreateAutomaticSystems();
    // The container waits for at least one system; a build whose systems are all absent has nothing
    // to wait for.
    auto* systems = Trevalo::Core::ECS::SystemsContainer::Instance();
    if (systems && !systems->CatalogedSystems().empty()) co_await Trevalo::Core::ECS::ESystems::AllSystemsInitialization();

    if (AppParameters::LoadLevelInMenu) {
        AppManagers::MWorld* world = co_await Managers::ResolveAsync<AppManagers::MWorld>();
        if (!world) throw Engine::NullReferenceError("MWorld could not be resolved.");
        co_await world->LoadLevel();
    }
    AppInitialized.SetValue(true);
    SetUpPublisherKit();

    AppManagers::MData* data = co_await Managers::ResolveAsync<AppManagers::MData>();
    if (!data) throw Engine::NullReferenceError("MData could not be resolved.");
    if (data->TutorialCompleted.Value()) {
        co_await UIM::OpenWindow<UI::UIWMain>();
    } else {
        AppManagers::MGame* game = co_await Managers::ResolveAsync<AppManagers::MGame>();
        if (!game) throw Engine::NullReferenceError("MGame could not be resolved.");
        co_await game->LaunchRound();
    }
    co_await UIM::FadeOut(1);
    UIM::SetFadeColor(Engine::Color{0, 0, 0, 1});
}

}  // namespace Oskerra::Quorrin::AppCore
