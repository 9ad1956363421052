/*
 * Registers the whole framework in one call by running the engine's registration and then each
 * module's in a fixed order. It keeps no state of its own and passes no results between the steps,
 * so the sequence is the contract.
 */
#include "framework/framework_types.h"

#include "engine/engine_types.h"
#include "framework/ecs/ecs_types.h"
#include "framework/managers/managers_types.h"
#include "framework/modules/input/input_types.h"
#include "framework/modules/pool/pool_types.h"
#include "framework/operations/operations_types.h"
#include "framework/ui/ui_types.h"
#include "framework/utilities/utilities_types.h"

namespace Trevalo {

void RegisterFrameworkTypes() {
    Engine::RegisterEngineTypes();
    Utilities::RegisterUtilitiesTypes();
    Core::ManagersCore::RegisterManagersTypes();
    Core::OperationsCore::RegisterOperationsTypes();
    Core::ECS::RegisterEcsTypes();
    Core::UI::RegisterUiTypes();
    Modules::Input::RegisterInputTypes();
    Modules::Pool::RegisterPoolTypes();
}

}  // namespace Trevalo
