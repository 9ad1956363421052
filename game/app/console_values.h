#pragma once
// The game's values for the automation console's `get NAME`: the player data fields, the current
// window, the round, the level's wave, kill counter, live bots and bullets, the tower's health, the
// tutorial step, the colour scheme, the run history, the focused widget and the controllers; and its
// actions for `do NAME`: a game controller's buttons and axes, a headless window's focus.

namespace Engine { class Runtime; }

namespace Oskerra::Quorrin::AppCore {

/// Registers "data.<Field>" for every MData field, "window", "round.active", "wave", "wave.timer",
/// "kills", "bots", "bullets", "tower.hp", "tower.maxhp", "tutorial.step", "colorscheme",
/// "history.rounds", "history.last", "history.best", "focus" (the UI path of the widget in the focus
/// ring, "none" while it is hidden) and "controllers". A value that cannot be read yet (its manager or
/// the level is not there) answers the console with an error saying so. Actions: "pad" (down|up
/// BUTTON, axis AXIS VALUE, connect|disconnect) and "window.focus true|false" (headless runs).
void RegisterConsoleValues(Engine::Runtime& runtime);

}  // namespace Oskerra::Quorrin::AppCore
