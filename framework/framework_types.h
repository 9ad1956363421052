#pragma once
// The framework's reflected types and content checks, registered explicitly from the start-up path.

namespace Trevalo {

/// Registers the engine's types, then every framework module's, lowest first (idempotent).
void RegisterFrameworkTypes();

}  // namespace Trevalo
