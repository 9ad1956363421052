#pragma once
// Where the bench's headless rows play. The standard arena is the first shipped level (a 22 x 30 m
// floor: 2,000 bots are already three a square metre there). The large arena is a bench-only level
// (content/bench/LargeArena.json): the first arena's obstacles and tower on a 100 x 100 m floor
// centred on the tower, room for 3,000 to 10,000 bots; there the bench places each bot it adds at a
// random point 8 to 45 m from the tower instead of on the spawner's 6 to 8 m ring, so that the horde
// starts spread over the floor rather than piled on one ring.

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace Quorrin::Bench {

enum class Arena { Standard, Large };

const char* ArenaName(Arena arena);

/// A box of the arena's geometry: its centre and its full size.
struct ArenaBox {
    Engine::Vec3 centre;
    Engine::Vec3 size;
};

/// The arena as the libraries-alone rows build it, and where both kinds of rows place bots.
struct ArenaLayout {
    std::string levelTemplate;        ///< content path of the level the game row plays
    ArenaBox floor;                   ///< walkable; its top at y = 0
    std::vector<ArenaBox> obstacles;  ///< carved out of the floor
    Engine::Vec3 tower;               ///< the tower's base
    Engine::Vec3 ringCentre;          ///< bots are placed between the two radii around it
    float ringMin = 6, ringMax = 8;
    bool benchPlacesBots = false;     ///< the game row moves each bot it adds onto the ring
};

const ArenaLayout& LayoutOf(Arena arena);

}  // namespace Quorrin::Bench
