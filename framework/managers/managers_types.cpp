/*
 * Hands the container and DontDestroyOnSceneLoad to the engine's reflection in one call, so both
 * become known together.
 */
#include "framework/managers/managers_types.h"

#include "engine/core/reflection.h"
#include "framework/managers/managers_container.h"
#include "framework/managers/mb_with_log.h"

namespace Trevalo::Core::ManagersCore {

void RegisterManagersTypes() {
    Engine::RegisterReflected<ManagersContainer, Trevalo::Utilities::DontDestroyOnSceneLoad>();
}

}  // namespace Trevalo::Core::ManagersCore
