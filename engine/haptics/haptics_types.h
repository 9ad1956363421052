#pragma once
// The haptics module's reflected types, registered explicitly from the start-up path.

namespace Engine {

/// Registers the module's reflected classes, records and enumerations (idempotent).
void RegisterHapticsTypes();

}  // namespace Engine
