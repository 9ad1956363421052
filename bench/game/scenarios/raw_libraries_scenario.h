#pragma once
// The libraries alone: N navigation agents with kinematic box bodies, detect-only as in the bot
// templates, placed where the game row places its bots (the first arena's spawn ring, or the large arena's wide ring), in the game row's
// mix of regular, fast and big bots, walking around the obstacles toward the tower (the slow kinds
// stopping at attack distance, the fast ones aiming past it), and a pool of trigger bullets fired
// from the tower at them (each removed on its first contact or after 5 s). The shapes, speeds and
// masses are those of the game's bot and tower bullet templates; no game or framework code runs.
// Without physics it is the crowd alone: the same agents and nothing else, the floor under every
// other row.

#include "bench/game/scenarios/bench_arena.h"
#include "bench/game/scenarios/frame_stats.h"

namespace Quorrin::Bench {

struct RawLibrariesSettings {
    int agents = 500;
    int bullets = 50;          ///< bullets kept alive (refired as they hit or expire)
    bool physics = true;       ///< false: no bodies, no tower collider, no bullets (the crowd alone)
    Arena arena = Arena::Standard;
    int warmupFrames = 300;
    int frames = 300;
};

struct RawLibrariesResult {
    FrameStats frame;
    int hits = 0;              ///< bullet contacts delivered through TriggerEvents during the run
    double averageBullets = 0;
};

RawLibrariesResult RunRawLibraries(const RawLibrariesSettings& settings);

}  // namespace Quorrin::Bench
