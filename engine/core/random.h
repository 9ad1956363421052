#pragma once
// The engine's global random generator (xoshiro256**): the same seed gives the same game on every
// machine, because the mapping to ranges is ours and not the standard library's.

#include <cstdint>

#include "engine/core/math.h"

namespace Engine {

class RandomGenerator {
public:
    /// The seed of a generator made without one (and of the global generator until seeded).
    static constexpr std::uint64_t kDefaultSeed = 0x5eed;
    explicit RandomGenerator(std::uint64_t seed = kDefaultSeed);
    void Seed(std::uint64_t seed);
    std::uint64_t NextU64();
    /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [min, max], both ends possible.
    float Range(float min, float max);
    /// Uniform float in [0, 1], both ends possible.
    float Value();
    /// Uniform point inside the unit circle.
    Vec2 InsideUnitCircle();

private:
    std::uint64_t _s[4];
};

/// The global generator every gameplay system draws from.
class Random {
public:
    static void Seed(std::uint64_t seed) { Global().Seed(seed); }
    static int Range(int minInclusive, int maxExclusive) { return Global().Range(minInclusive, maxExclusive); }
    static float Range(float min, float max) { return Global().Range(min, max); }
    static float Value() { return Global().Value(); }
    static Vec2 InsideUnitCircle() { return Global().InsideUnitCircle(); }
    static RandomGenerator& Global();
};

}  // namespace Engine
