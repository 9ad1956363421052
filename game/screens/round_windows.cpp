/*
 * Opens a round's windows through UIM; the round-end window is fetched as an instance first,
 * because it has to be told the outcome.
 */
#include "game/screens/round_windows.h"

#include "engine/core/errors.h"
#include "framework/ui/uim.h"
#include "game/screens/uiw_gameplay.h"
#include "game/screens/uiw_round_end.h"

namespace Oskerra::Quorrin::UI {

using Trevalo::Core::UI::UIM;

Engine::Task<> RoundWindows::OpenGameplayWindow() { return UIM::OpenWindow<UIWGameplay>(); }

Engine::Task<> RoundWindows::OpenRoundEndWindow(bool victory) {
    UIWRoundEnd* window = co_await UIM::ResolveUIEntityAsync<UIWRoundEnd>(30);
    // A null result becomes an error for whoever awaits the task.
    if (!window) throw Engine::NullReferenceError("[MGame]: UIWRoundEnd did not register; the round-end window cannot open.");
    window->Open(victory);
}

}  // namespace Oskerra::Quorrin::UI
