#pragma once
// The screens folder's reflected types, registered explicitly from the start-up path, and what it
// provides to gameplay.

namespace Oskerra::Quorrin {

/// Registers the windows, panels and developer tools, and installs gameplay's RoundScreens (the
/// gameplay and round-end windows) (idempotent).
void RegisterScreensTypes();

}  // namespace Oskerra::Quorrin
