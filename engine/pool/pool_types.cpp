/*
 * Registers ObjectPool with the reflection system through a single call.
 */
#include "engine/pool/pool_types.h"

#include "engine/core/reflection.h"
#include "engine/pool/object_pool.h"

namespace Engine {

void RegisterPoolTypes() {
    RegisterReflected<ObjectPool>();
}

}  // namespace Engine
