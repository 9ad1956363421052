#pragma once
// The managers module's reflected types, registered explicitly from the start-up path.

namespace Trevalo::Core::ManagersCore {

/// Registers the module's reflected classes, records and enumerations (idempotent).
void RegisterManagersTypes();

}  // namespace Trevalo::Core::ManagersCore
