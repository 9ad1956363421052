#pragma once
// The game's values for the automation console's `get NAME`: the player data fields, the current
// window, the round, the level's wave, kill counter, live bots and bullets, the tower's health, the
// tutorial step and the colour scheme.

namespace Engine { class Runtime; }

namespace Oskerra::Quorrin::AppCore {

/// Registers "data.<Field>" for every MData field, "window", "round.active", "wave", "wave.timer",
/// "kills", "bots", "bullets", "tower.hp", "tower.maxhp", "tutorial.step" and "colorscheme". A value
/// that cannot be read yet (its manager or the level is not there) answers the console with an error
/// saying so.
void RegisterConsoleValues(Engine::Runtime& runtime);

}  // namespace Oskerra::Quorrin::AppCore
