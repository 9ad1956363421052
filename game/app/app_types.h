#pragma once
// The app folder's reflected types, registered explicitly from the start-up path, and what it
// provides to the screens.

namespace Oskerra::Quorrin {

/// Registers the loading screen, the start sequence and the application operations, and installs
/// the screens' ApplicationOperations (idempotent).
void RegisterAppTypes();

}  // namespace Oskerra::Quorrin
