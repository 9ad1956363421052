#pragma once
// `quorrin play`: runs the game.

#include <cstdint>
#include <string>

namespace CLI { class App; }

namespace Quorrin::Cli {

struct PlayOptions {
    bool headless = false;
    long frames = -1;           ///< stop after this many frames (-1: until quit)
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::string logFile;
    bool quiet = false;
};

void AddPlayCommand(CLI::App& app, PlayOptions& options);
int RunPlay(const PlayOptions& options);

}  // namespace Quorrin::Cli
