#pragma once
// Developer switches. EnableDevPanel offers the developer tools in a release build (DevTools);
// the others are read by nothing yet, and MConfig still requires the asset.

#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace Oskerra::Quorrin::Configs {

class DevConfig : public Engine::Object {
    ENGINE_REFLECTED(DevConfig)
public:
    bool EnableDevPanel = false;
    bool SkipTutorial = false;
    bool DisableAds = false;
};

}  // namespace Oskerra::Quorrin::Configs
