/*
 * Registers the core module's scene component, Transform, with the reflection system.
 */
#include "engine/core/core_types.h"

#include "engine/core/reflection.h"
#include "engine/core/transform.h"

namespace Engine {

void RegisterCoreTypes() {
    RegisterReflected<Transform>();
}

}  // namespace Engine
