#include "game/game_types.h"

#include "framework/framework_types.h"
#include "game/app/app_types.h"
#include "game/config/config_types.h"
#include "game/gameplay/gameplay_types.h"
#include "game/legacy_ui/legacy_ui_types.h"
#include "game/presentation/presentation_types.h"
#include "game/screens/screens_types.h"

namespace Oskerra::Quorrin {

void RegisterGameTypes() {
    Trevalo::RegisterFrameworkTypes();
    // Lowest folder first, as they link; each upper folder installs what the folders below it call.
    RegisterConfigTypes();
    RegisterGameplayTypes();
    RegisterPresentationTypes();
    RegisterScreensTypes();
    RegisterLegacyUiTypes();
    RegisterAppTypes();
}

}  // namespace Oskerra::Quorrin
