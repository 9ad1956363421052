/*
 * Makes the Operations class known to the engine's reflection when called; further reflected
 * classes need their own line here.
 */
#include "framework/operations/operations_types.h"

#include "engine/core/reflection.h"
#include "framework/operations/operations.h"

namespace Trevalo::Core::OperationsCore {

void RegisterOperationsTypes() {
    Engine::RegisterReflected<Operations>();
}

}  // namespace Trevalo::Core::OperationsCore
