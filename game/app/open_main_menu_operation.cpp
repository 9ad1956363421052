/*
 * Leaves any round and returns to the main menu by one of two routes, chosen by LoadLevelInMenu.
 * Both work through MWorld and end with the UIWMain window open; they differ in whether a level is
 * loaded behind it.
 */
#include "game/app/open_main_menu_operation.h"

#include "game/gameplay/mgame.h"

#include "engine/async/awaitables.h"
#include "framework/managers/managers.h"
#include "framework/ui/uim.h"
#include "game/config/app_parameters.h"
#include "game/gameplay/mworld.h"
#include "game/screens/uiw_main.h"

namespace Oskerra::Quorrin::AppOperations {

using Trevalo::Core::ManagersCore::Managers;
using Trevalo::Core::UI::UIM;

ENGINE_REFLECT(OpenMainMenuOperation, "Oskerra.Quorrin.AppOperations.OpenMainMenuOperation") {
    r.Base<Trevalo::Core::OperationsCore::OperationBase<>>();
}

namespace {
// Lets Run use a reference after each await instead of testing for null itself.
AppManagers::MWorld& Require(AppManagers::MWorld* world) {
    if (!world) throw Engine::NullReferenceError("MWorld could not be resolved.");
    return *world;
}
}  // namespace

Engine::Task<> OpenMainMenuOperation::Run() {
    // Reached from the pause panel during a round too: that round is left, not won or lost.
    if (auto* game = Managers::Resolve<AppManagers::MGame>()) game->AbandonRound();
    if (AppCore::AppParameters::LoadLevelInMenu) {
        AppManagers::MWorld& world = Require(co_await Managers::ResolveAsync<AppManagers::MWorld>());
        // Nothing behind the menu is replaced in this case, so the window opens without a fade.
        if (world.LevelLoaded.Value()) {
            co_await UIM::OpenWindow<UI::UIWMain>();
            co_return;
        }
        // Awaited to its end before the level changes, so the swap happens behind a covered
        // screen.
        co_await UIM::Fade(kFadeDuration);
        co_await world.LoadLevel();
        // The window opens while the fade lifts, and the operation ends when both are done.
        co_await Engine::WhenAll(UIM::OpenWindow<UI::UIWMain>(), UIM::FadeOut(kFadeDuration));
        co_return;
    }
    co_await UIM::Fade(kFadeDuration);
    AppManagers::MWorld& world = Require(co_await Managers::ResolveAsync<AppManagers::MWorld>());
    world.OnMainMenu();
    co_await Engine::WhenAll(UIM::OpenWindow<UI::UIWMain>(), UIM::FadeOut(kFadeDuration));
}

}  // namespace Oskerra::Quorrin::AppOperations
