#pragma once
// `quorrin play`: runs the game (or the engine's sample scene) in a window, offscreen for
// screenshots, or headless.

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
    std::string window;         ///< "WxH"; empty: 540x960 in a window, 1080x1920 headless
    bool fullscreen = false;
    std::string safeArea;       ///< "x,y,w,h" pixels from the bottom-left; empty: the whole window
    std::string screenshot;     ///< PNG written after the last frame
    bool console = false;       ///< automation commands on standard input; headless, they drive the loop
};

void AddPlayCommand(CLI::App& app, PlayOptions& options);
/// The process exit code (cli/command.h): 0, 1 when the game could not start or failed while
/// running (reported on standard error, and in the window when there is one), 2 for bad options,
/// 3 when no window could be opened.
int RunPlay(const PlayOptions& options);

}  // namespace Quorrin::Cli
