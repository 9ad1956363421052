/*
 * Decides in two steps: one overload gathers the build kind and the switch asset, the other judges
 * them.
 */
#include "game/config/dev_tools.h"

#include "engine/core/build.h"
#include "framework/managers/managers.h"
#include "game/config/dev_config.h"
#include "game/config/mconfig.h"

namespace Oskerra::Quorrin::Configs {

bool DevTools::Allowed(bool developmentBuild, const DevConfig* dev) { return developmentBuild || (dev && dev->EnableDevPanel); }

bool DevTools::Allowed() {
    auto* config = Trevalo::Core::ManagersCore::Managers::Resolve<AppManagers::MConfig>();
    // A missing manager or asset becomes null, which a release build takes as no.
    return Allowed(Engine::Build::kIsDevelopment, config ? config->Dev().Get() : nullptr);
}

}  // namespace Oskerra::Quorrin::Configs
