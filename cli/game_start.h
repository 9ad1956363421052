#pragma once
// What `quorrin play` starts in its runtime: the game from its loading scene (the default), or the
// engine's sample scene (--sample). Also the player's data folder (--data-dir). The device backends
// come from the runtime's options (the play command creates the runtime).

#include <memory>
#include <string>

namespace CLI { class App; }
namespace Engine { class Runtime; }

namespace Quorrin::Cli {

struct GameStartOptions {
    bool sample = false;   ///< the engine's sample scene instead of the game
    std::string dataDir;   ///< player data folder; empty: $XDG_DATA_HOME/quorrin or ~/.local/share/quorrin
};

/// The options of the current process (filled by the play command's parser).
GameStartOptions& CurrentGameStartOptions();
/// Adds --sample and --data-dir to the play command.
void AddGameStartOptions(CLI::App& play);

/// Starts the game (or the sample) in `runtime`. Returns what must live as long as the run (the
/// sample's materials); when the game cannot start, the runtime's loop is failed with the reason.
std::shared_ptr<void> StartGame(Engine::Runtime& runtime);

}  // namespace Quorrin::Cli
