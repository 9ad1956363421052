#pragma once
// The utilities module's reflected types, registered explicitly from the start-up path.

namespace Trevalo::Utilities {

/// Registers the module's reflected classes, records and enumerations (idempotent).
void RegisterUtilitiesTypes();

}  // namespace Trevalo::Utilities
