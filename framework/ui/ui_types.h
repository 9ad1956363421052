#pragma once
// The ui module's reflected types, registered explicitly from the start-up path.

namespace Trevalo::Core::UI {

/// Registers the module's reflected classes, records and enumerations (idempotent).
void RegisterUiTypes();

}  // namespace Trevalo::Core::UI
