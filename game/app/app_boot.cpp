#include "game/app/app_boot.h"

#include "engine/assets/asset_database.h"
#include "engine/core/errors.h"
#include "engine/core/main_loop.h"
#include "engine/core/reflection.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/ui_renderer.h"
#include "game/app/app_core.h"
#include "game/app/console_values.h"
#include "game/app/desktop_window.h"
#include "game/app/content_refusal.h"
#include "game/config/app_consts.h"

namespace Oskerra::Quorrin::AppCore {

void AppBoot::OpenPlayerStore(Engine::Runtime& runtime, const std::string& dataDirectory) {
    if (!dataDirectory.empty()) Engine::DataDirectory::Set(dataDirectory);
    Engine::KeyValueStore::OpenForRuntime(runtime, Engine::DataDirectory::StoreFile());
}

void AppBoot::Start(Engine::Runtime& runtime) {
    if (!Engine::ClassRegistry::FindByName("Oskerra.Quorrin.AppCore.AppCore"))
        throw Engine::InvalidOperationError(
            "AppBoot::Start: the game's types are not registered; call Oskerra::Quorrin::RegisterGameTypes() once "
            "before (the program's main does).");
    // Content that the check fails on loads and then stalls the game; it is refused here instead.
    ContentRefusal::RefuseBrokenContent();
    AppCore::ResetForNewRun();
    RegisterConsoleValues(runtime);
    FollowWindowFocus(runtime);
    // Headless nothing shows the UI: laying it out and batching its quads every frame would be about
    // a third of a headless frame. Layout and raycasts (clicks, the console's UI tree) are not
    // affected.
    if (runtime.Options().devices == Engine::DeviceMode::Headless) runtime.Service<Engine::UiRenderer>().SetAutomaticDraw(false);
    Engine::AssetDatabase& assets = runtime.Service<Engine::AssetDatabase>();
    assets.InstallSceneLoader(runtime.GetWorld());
    runtime.GetWorld().LoadScene(AppConsts::LoadingSceneName);
}

}  // namespace Oskerra::Quorrin::AppCore
