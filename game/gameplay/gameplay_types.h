#pragma once
// The gameplay folder's reflected types, content checks and automatic systems, registered explicitly
// from the start-up path.

namespace Oskerra::Quorrin {

/// Registers the round and world managers, the level runtime, the tower's and bots' components and
/// systems, packs, health canvases and dynamic difficulty; the checks of the templates the
/// configuration names; the automatically created systems in their order (idempotent).
void RegisterGameplayTypes();

}  // namespace Oskerra::Quorrin
