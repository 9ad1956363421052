#pragma once
// The game's registration entry point, called once by every program that runs the game (the CLI's
// main, the test mains, the benchmarks) before any content loads.

namespace Oskerra::Quorrin {

/// Registers the framework's types (and through them the engine's), then each folder's of the game
/// in layer order: config, gameplay, presentation, screens, legacy_ui, app (idempotent).
void RegisterGameTypes();

}  // namespace Oskerra::Quorrin
