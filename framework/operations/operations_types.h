#pragma once
// The operations module's reflected types, registered explicitly from the start-up path.

namespace Trevalo::Core::OperationsCore {

/// Registers the module's reflected classes, records and enumerations (idempotent).
void RegisterOperationsTypes();

}  // namespace Trevalo::Core::OperationsCore
