#pragma once
// The ecs module's reflected types, registered explicitly from the start-up path.

namespace Trevalo::Core::ECS {

/// Registers the module's reflected classes, records and enumerations (idempotent).
void RegisterEcsTypes();

}  // namespace Trevalo::Core::ECS
