#pragma once
// The whole game under load: the real content booted headless (or with the offscreen renderer), the
// main menu's play button clicked, then a round held at a fixed number of live bots while frames are
// timed. The tower is made unkillable (its health refilled before every frame) so the round never
// ends; bots the tower kills are replaced through the level's BotSpawner with the current wave's row,
// so the count stays at the target and the death, drop and pack paths keep running.

#include <functional>
#include <string>

#include "bench/game/scenarios/bench_arena.h"
#include "bench/game/scenarios/frame_stats.h"

namespace Quorrin::Bench {

struct GameRoundSettings {
    int bots = 500;            ///< live bots held in the arena
    int warmupFrames = 300;    ///< frames stepped (untimed) after the first spawn so bots reach the tower
    int frames = 300;          ///< timed frames
    bool rendered = false;     ///< render every frame into a window on SDL's offscreen driver
    int width = 540;           ///< the rendered window's size in pixels
    int height = 960;
    Arena arena = Arena::Standard;
    std::string screenshot;    ///< rendered runs: a PNG of one more frame after the timed ones (empty: none)
};

/// Where a rendered frame's time went on the main thread, averaged over the timed frames.
struct RenderSplit {
    double uiPassMs = 0;        ///< the UI pass submitting every canvas's quads (our code)
    double gatherMs = 0;        ///< building the frame data from the render components (our code)
    double backendMs = 0;       ///< the GL backend's own work: sorting, packing, state (our code)
    double driverMs = 0;        ///< inside GL calls: Mesa's driver and its generated vertex code
    double waitMs = 0;          ///< the part of driverMs waiting for the rasterisers to finish an earlier frame
    double presentMs = 0;       ///< the swap
    double otherThreadsCpuMs = 0;  ///< CPU time of every other thread of the process (Mesa's rasterisers)
    double triangles = 0;
    double drawCalls = 0;
    double uploadKiB = 0;       ///< vertex and instance data sent to the driver
};

struct GameRoundResult {
    bool ok = false;
    std::string error;             ///< why the run failed when !ok
    double bootMs = 0;             ///< wall time from AppBoot::Start to the main menu being current
    int bootFrames = 0;            ///< 1/60 s frames the boot took on the deterministic clock
    FrameStats frame;              ///< the timed frames
    double averageBots = 0;        ///< live bots (spawner's list) over the timed frames
    double averageBullets = 0;     ///< live bullets, sampled every 10th timed frame
    int killsDuringRun = 0;        ///< bots the tower killed during warm-up and timing
    RenderSplit render;            ///< rendered runs only
};

/// Boots the real content headless in a fresh runtime as a returning player and steps until the
/// main menu is the current window, then calls `atMenu` with the boot's wall time (before the
/// runtime is torn down); returns that time in milliseconds, or a negative value (with `error` set)
/// when the menu never opened. `quorrin bench` times a whole process launched to this point.
double BootToMenu(std::string& error, const std::function<void(double bootMs)>& atMenu = {});

/// Runs one scenario in a fresh runtime of this process. Game statics are reset afterwards, so
/// several runs may follow each other (the bench command still forks one process per run to
/// measure peak memory).
GameRoundResult RunGameRound(const GameRoundSettings& settings);

}  // namespace Quorrin::Bench
