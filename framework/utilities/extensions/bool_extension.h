#pragma once
// Random booleans from the engine's global generator.

#include <algorithm>

#include "engine/core/random.h"

namespace Trevalo::Core::Extensions {

struct BoolExtension {
    /// True when a uniform number in [0, 1] (both ends possible) is at most `probability` clamped to
    /// [0, 1]: 2 is always true, -1 only when the number drawn is exactly 0.
    static bool RandomBool(float probability) { return Engine::Random::Value() <= std::clamp(probability, 0.0f, 1.0f); }
};

}  // namespace Trevalo::Core::Extensions
