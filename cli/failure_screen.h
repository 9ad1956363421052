#pragma once
// What a window shows when the run failed: the same message the user gets on standard error, on a
// plain screen of its own, so that a player who started the game from a desktop entry (and sees no
// terminal) learns why it stopped. Drawn by the engine's UI alone: it needs no content.

#include <string>

namespace Engine { class World; }

namespace Quorrin::Cli {

/// What closes the failure screen, shown at its bottom.
inline constexpr const char* kFailureScreenHint = "Close the window or press Escape to quit.";

/// Destroys every object of `world` (the failed game) and builds the failure screen in its place.
void BuildFailureScreen(Engine::World& world, const std::string& message);

}  // namespace Quorrin::Cli
