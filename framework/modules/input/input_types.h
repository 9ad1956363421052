#pragma once
// The input module's reflected types, registered explicitly from the start-up path.

namespace Trevalo::Modules::Input {

/// Registers the module's reflected classes, records and enumerations (idempotent).
void RegisterInputTypes();

}  // namespace Trevalo::Modules::Input
