// quorrin: the game and its tools as sub-commands.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "cli/balance_command.h"
#include "cli/bench_command.h"
#include "cli/content_command.h"
#include "cli/play_command.h"
#include "engine/core/build.h"
#include "game/game_types.h"

int main(int argc, char** argv) {
    // Every command may load content, which names classes: they are known from here on.
    Oskerra::Quorrin::RegisterGameTypes();
    CLI::App app{"Quorrin: hold the tower against endless waves."};
    app.set_version_flag("--version", std::string(Engine::Build::Version()) + " (" + Engine::Build::KindName() + " build)");
    app.require_subcommand(1);

    Quorrin::Cli::PlayOptions play;
    Quorrin::Cli::AddPlayCommand(app, play);
    Quorrin::Cli::ContentOptions content;
    Quorrin::Cli::AddContentCommand(app, content);
    Quorrin::Cli::BenchOptions bench;
    Quorrin::Cli::AddBenchCommand(app, bench);
    if (CLI::App* contentCommand = app.get_subcommand("content")) Quorrin::Cli::AddImportBalanceCommand(*contentCommand);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return 0;
}
