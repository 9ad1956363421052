#pragma once
// The config folder's reflected types and content checks, registered explicitly from the start-up path.

namespace Oskerra::Quorrin {

/// Registers the configuration assets, MConfig, MData, AppParameters and the shared enumerations, and
/// the level list's check (idempotent).
void RegisterConfigTypes();

}  // namespace Oskerra::Quorrin
