#pragma once
// `quorrin bench`: whole-game frame cost with N live bots (headless and offscreen-rendered), boot
// and launch time and peak memory, against the same agents and bullets on the navigation and
// physics libraries alone and against the crowd of agents alone. Each scenario runs in a forked
// child so its peak memory is its own; the whole set runs `--runs` times, the scenarios of one run
// back to back, so that every figure is a median over paired runs with its range. Prints a table
// and, with --out, writes the figures as JSON. Targets are printed beside the figures, never
// enforced.

#include <string>
#include <vector>

namespace CLI { class App; }

namespace Quorrin::Cli {

/// One offscreen-rendered run: live bots and the window's size in pixels.
struct RenderedRow {
    int bots = 500;
    int width = 540, height = 960;
};

struct BenchOptions {
    std::vector<int> bots{50, 500, 2000};  ///< live-bot counts of the headless runs
    std::vector<RenderedRow> rendered{{500, 540, 960}, {2000, 540, 960}, {500, 1080, 1920}};
    int renderBots = -1;                   ///< when set: one 540x960 rendered run of this many bots instead (0: none)
    bool renderedOnly = false;             ///< skip the headless and libraries-alone rows
    std::string screenshots;               ///< folder for a PNG of each rendered run; empty: none
    int warmupFrames = 300;                ///< untimed frames after the bots first spawn
    int frames = 300;                      ///< timed frames per scenario
    int runs = 5;                          ///< repetitions of the whole set of scenarios
    std::string arena = "standard";        ///< "standard" (the first arena) or "large" (bench-only)
    bool quick = false;                    ///< a short smoke run: few bots and frames, one run
    std::string out;                       ///< JSON file; empty: none
    bool botsGiven = false;                ///< --bots was on the command line
    bool runsGiven = false;                ///< --runs was on the command line
    bool launchProbe = false;              ///< internal: be the process whose launch is timed
};

void AddBenchCommand(CLI::App& app, BenchOptions& options);
/// The exit code: 0 when every scenario ran (targets missed or not), 1 when one failed to run.
int RunBench(const BenchOptions& options);

}  // namespace Quorrin::Cli
