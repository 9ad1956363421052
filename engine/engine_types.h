#pragma once
// The engine's reflected types, module by module, registered explicitly from the start-up path.

namespace Engine {

/// Registers every engine module's reflected classes, records and enumerations, lowest module
/// first (idempotent).
void RegisterEngineTypes();

}  // namespace Engine
