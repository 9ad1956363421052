/*
 * Makes the app folder known to the rest of the program: its reflected types go to the engine, a
 * content check is tied to the loader type, and one operations object is installed for the
 * screens.
 */
#include "game/app/app_types.h"

#include "engine/assets/content_validators.h"
#include "engine/core/reflection.h"
#include "game/app/app_core.h"
#include "game/app/app_loader.h"
#include "game/app/content_refusal.h"
#include "game/app/open_main_menu_operation.h"
#include "game/app/preload_operation.h"
#include "game/app/screen_operations.h"
#include "game/app/show_rate_us_operation.h"
#include "game/config/installed.h"

namespace Oskerra::Quorrin {

void RegisterAppTypes() {
    Engine::RegisterReflected<AppCore::AppCore, AppCore::AppLoader, AppOperations::OpenMainMenuOperation,
                              AppOperations::PreloadOperation, AppOperations::ShowRateUsOperation>();

    // Edit-time checks (`quorrin content check`; the game also refuses to start on them).
    Engine::ContentValidators::Register<AppCore::AppLoader>(&AppCore::ContentRefusal::CheckMainScene);

    // Static, so the object outlives this call and a repeated call installs the same one.
    static AppOperations::ScreenOperations screenOperations;
    Installed<UI::ApplicationOperations>::Install(screenOperations);
}

}  // namespace Oskerra::Quorrin
