#pragma once
// The game's reflected types, content checks, automatic systems and legacy click targets, registered
// explicitly from the start-up path (AppBoot) before any content loads.

namespace Oskerra::Quorrin {

/// Registers the framework's types (and through them the engine's), then the game's (idempotent).
void RegisterGameTypes();

}  // namespace Oskerra::Quorrin
