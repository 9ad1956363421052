#pragma once
// The fingerprint of the simulation at one moment: what a replay checks and autoplay prints. Six
// parts, each hashed on its own (FNV-1a 64, engine/core/hash.h) in this order, then the whole:
//
//   clock    frame count, game time (microseconds), time scale (1/10000)
//   economy  money, gems, the level index, the four persistent stat levels; with a level loaded,
//            its kill counter and its four in-round stat levels
//   waves    the current wave and the seconds left on its timer (microseconds)
//   tower    health and maximum health (1/1000 points), the next shot's game time (microseconds)
//   bots     the live bots' count, then per bot its kind, position (millimetres) and health (1/1000
//            points), sorted by those numbers
//   bullets  the bullets in flight, then per bullet its position (millimetres), sorted
//
// A missing piece (no level yet, no tower) hashes as a marker of its own, so the hash is defined from
// the first frame on. Floats are quantised first (Engine::Quantise): the hash follows what a player
// could tell apart, not a float's last bits; two states within a quantum hash the same except across
// a rounding boundary, so the same build on the same input always agrees and a real divergence
// shows within a frame or two. Sorting makes it independent of creation order and of the order
// containers keep.

#include <cstdint>
#include <string>

namespace Oskerra::Quorrin::AppCore {

struct StateHash {
    std::uint64_t clock = 0, economy = 0, waves = 0, tower = 0, bots = 0, bullets = 0;
    std::uint64_t total = 0;  ///< the six parts' hashes, hashed in the order above

    /// "<total>" as 16 hexadecimal digits.
    std::string Total() const;
    /// "<total> clock=<h> economy=<h> waves=<h> tower=<h> bots=<h> bullets=<h>": what a recording keeps.
    std::string Text() const;
};

/// The current runtime's state. Never throws for a missing manager or level.
StateHash ComputeStateHash();

}  // namespace Oskerra::Quorrin::AppCore
