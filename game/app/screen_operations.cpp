/*
 * Forwards the screens' requests to the operation runner and returns its task unchanged, so a
 * screen that awaits it waits for the operation itself.
 */
#include "game/app/screen_operations.h"

#include "framework/operations/operations.h"
#include "game/app/open_main_menu_operation.h"
#include "game/app/show_rate_us_operation.h"

namespace Oskerra::Quorrin::AppOperations {

using Trevalo::Core::OperationsCore::Operations;

Engine::Task<> ScreenOperations::OpenMainMenu() { return Operations::Run<OpenMainMenuOperation>(); }

Engine::Task<> ScreenOperations::ShowRateUs() { return Operations::Run<ShowRateUsOperation>(); }

}  // namespace Oskerra::Quorrin::AppOperations
