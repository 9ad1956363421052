/*
 * Registers the pool manager's class with the engine's reflection when called explicitly.
 */
#include "framework/modules/pool/pool_types.h"

#include "engine/core/reflection.h"
#include "framework/modules/pool/m_pool.h"

namespace Trevalo::Modules::Pool {

void RegisterPoolTypes() {
    Engine::RegisterReflected<MPool>();
}

}  // namespace Trevalo::Modules::Pool
