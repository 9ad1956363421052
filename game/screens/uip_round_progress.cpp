/*
 * Settles once, on creation, whether the progress text is visible, then waits for MGame and keeps
 * a handle to it.
 */
#include "game/screens/uip_round_progress.h"

#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "framework/managers/managers.h"
#include "game/gameplay/mgame.h"

namespace Oskerra::Quorrin::UI {

ENGINE_REFLECT(UIPRoundProgress, "Oskerra.Quorrin.UI.UIPRoundProgress") {
    r.Base<Trevalo::Core::UI::UIWindowDependentPanel>()
        .Field("_withText", &UIPRoundProgress::_withText)
        .Field("_fillImage", &UIPRoundProgress::_fillImage)
        .Field("_progressText", &UIPRoundProgress::_progressText);
}

Engine::Task<> UIPRoundProgress::OnCreation() {
    // Done before the await, so the text's visibility does not hang on MGame's arrival.
    if (_progressText) _progressText->GetSceneObject().SetActive(_withText);
    _game = co_await Trevalo::Core::ManagersCore::Managers::ResolveAsync<AppManagers::MGame>();
}

}  // namespace Oskerra::Quorrin::UI
