/*
 * Registers the haptic kinds, the one reflected type listed for this module.
 */
#include "engine/haptics/haptics_types.h"

#include "engine/core/reflection.h"
#include "engine/haptics/haptic_kind.h"

namespace Engine {

void RegisterHapticsTypes() {
    RegisterReflected<HapticKind>();
}

}  // namespace Engine
