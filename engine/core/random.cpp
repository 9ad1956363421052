/*
 * Expands a 64-bit seed into four words of state and derives integers, floats and points from
 * them. The draws all come from NextU64, so the number and order of calls decide what later calls
 * return.
 */
#include "engine/core/random.h"

namespace Engine {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
// k must stay within 1 to 63, since shifting a 64-bit value by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

RandomGenerator::RandomGenerator(std::uint64_t seed) { Seed(seed); }

void RandomGenerator::Seed(std::uint64_t seed) {
    // SplitMix advances this local copy of seed, so the four words differ and the state can't be
    // all zero, which would yield only zeros.
    for (auto& s : _s) s = SplitMix(seed);
}

std::uint64_t RandomGenerator::NextU64() {
    const std::uint64_t result = Rotl(_s[1] * 5, 7) * 9;
    const std::uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 45);
    return result;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    // An empty range consumes no draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift: unbiased enough for spans far below 2^32 and deterministic.
    const std::uint64_t r = NextU64() >> 32;
    // With r = 2^31, Range(0, 10) gives 5.
    return minInclusive + static_cast<int>((r * span) >> 32);
}

float RandomGenerator::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(NextU64() >> 40) / 16777215.0f;
}

float RandomGenerator::Range(float min, float max) { return min + (max - min) * Value(); }

Vec2 RandomGenerator::InsideUnitCircle() {
    // Each rejected point costs two more draws.
    for (;;) {
        const float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

RandomGenerator& Random::Global() {
    static RandomGenerator generator;
    return generator;
}

}  // namespace Engine
