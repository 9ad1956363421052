#include "bench/game/scenarios/bench_arena.h"

namespace Quorrin::Bench {

const char* ArenaName(Arena arena) { return arena == Arena::Large ? "large" : "standard"; }

const ArenaLayout& LayoutOf(Arena arena) {
    // The first arena: the tower 12 m in front of the spawn point, three rocks between them.
    static const ArenaLayout standard{"levels/Level1.json",
                                      {{0, 0, 6}, {22, 0, 30}},
                                      {{{-4, 0.6f, 3}, {3, 1.2f, 1.5f}}, {{4, 0.6f, 3}, {3, 1.2f, 1.5f}}, {{0, 0.75f, 8}, {2, 1.5f, 2}}},
                                      {0, 0, -2},
                                      {0, 0, 10},
                                      6,
                                      8,
                                      false};
    // The same tower and rocks with the tower at the centre of a 100 x 100 m floor.
    static const ArenaLayout large{"bench/LargeArena.json",
                                   {{0, 0, 0}, {100, 0, 100}},
                                   {{{-4, 0.6f, 5}, {3, 1.2f, 1.5f}}, {{4, 0.6f, 5}, {3, 1.2f, 1.5f}}, {{0, 0.75f, 10}, {2, 1.5f, 2}}},
                                   {0, 0, 0},
                                   {0, 0, 0},
                                   8,
                                   45,
                                   true};
    return arena == Arena::Large ? large : standard;
}

}  // namespace Quorrin::Bench
