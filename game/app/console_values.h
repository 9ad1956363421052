#pragma once
// The game's values for the automation console's `get NAME`: the player data fields, the current
// window, the round, the level's wave and kill counter and the tower's health.

namespace Engine { class Runtime; }

namespace Oskerra::Quorrin::AppCore {

/// Registers "data.<Field>" for every MData field, "window", "round.active", "wave", "wave.timer",
/// "kills", "tower.hp" and "tower.maxhp". A value that cannot be read yet (its manager or the level is
/// not there) answers the console with an error saying so.
void RegisterConsoleValues(Engine::Runtime& runtime);

}  // namespace Oskerra::Quorrin::AppCore
