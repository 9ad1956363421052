/*
 * Ties each developer switch to the string name the engine's reflection uses for it, with no logic
 * beyond that.
 */
#include "game/config/dev_config.h"

namespace Oskerra::Quorrin::Configs {

ENGINE_REFLECT(DevConfig, "Oskerra.Quorrin.Configs.DevConfig") {
    r.Field("EnableDevPanel", &DevConfig::EnableDevPanel)
        .Field("SkipTutorial", &DevConfig::SkipTutorial)
        .Field("DisableAds", &DevConfig::DisableAds);
}

}  // namespace Oskerra::Quorrin::Configs
