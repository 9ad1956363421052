/*
 * Copies the scene's reflected field into a static, so OpenMainMenuOperation can read it without
 * finding this behaviour.
 */
#include "game/config/app_parameters.h"

namespace Oskerra::Quorrin::AppCore {

ENGINE_REFLECT(AppParameters, "Oskerra.Quorrin.AppCore.AppParameters") {
    r.Base<Trevalo::Utilities::MBWithLog>().Field("_loadLevelInMenu", &AppParameters::_loadLevelInMenu);
}

void AppParameters::WhenCreated() { LoadLevelInMenu = _loadLevelInMenu; }

}  // namespace Oskerra::Quorrin::AppCore
