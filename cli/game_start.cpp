/*
 * Keeps the parsed options in one process-wide object and reads them back to choose what a runtime
 * runs, so parsing has to be finished before StartGame is called. For the game, the player's store
 * is opened first and boot comes after it.
 */
#include "cli/game_start.h"

#include <CLI/CLI.hpp>

#include "engine/core/errors.h"
#include "engine/core/main_loop.h"
#include "engine/render/sample_scene.h"
#include "game/app/app_boot.h"

namespace Quorrin::Cli {

GameStartOptions& CurrentGameStartOptions() {
    static GameStartOptions options;
    return options;
}

void AddGameStartOptions(CLI::App& play) {
    GameStartOptions& o = CurrentGameStartOptions();
    play.add_flag("--sample", o.sample, "Show the engine's sample scene instead of the game");
    play.add_option("--data-dir", o.dataDir, "Folder of the player's data (default: $XDG_DATA_HOME/quorrin, else ~/.local/share/quorrin)");
}

std::shared_ptr<void> StartGame(Engine::Runtime& runtime) {
    const GameStartOptions& o = CurrentGameStartOptions();
    if (o.sample) return std::make_shared<Engine::SampleAssets>(Engine::BuildSampleScene(runtime.GetWorld()));
    try {
        Oskerra::Quorrin::AppCore::AppBoot::OpenPlayerStore(runtime, o.dataDir);
        Oskerra::Quorrin::AppCore::AppBoot::Start(runtime);
    } catch (const Engine::Error& e) {
        runtime.Loop().Fail(std::string("the game cannot start: ") + e.what());
        return nullptr;
    }
    // The game has nothing to hand over for keeping alive, so this is a non-null placeholder; null
    // comes back only from a failed start.
    return std::make_shared<int>(0);
}

}  // namespace Quorrin::Cli
