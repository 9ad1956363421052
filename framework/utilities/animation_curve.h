#pragma once
// A curve of keyframes with linear interpolation between them, as routines and configuration
// assets use it to shape a 0 … 1 progress. Serialized as {"keys": [{"time": t, "value": v}, ...]}.

#include <vector>

#include "engine/core/reflected.h"

namespace Trevalo::Utilities {

/// One point of a curve.
struct Keyframe {
    ENGINE_REFLECTED_RECORD(Keyframe)
    float time = 0;
    float value = 0;
};

struct AnimationCurve {
    ENGINE_REFLECTED_RECORD(AnimationCurve)
    /// Ordered by time (AddKey keeps the order; content must list them in order).
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> k) : keys(k) {}
    /// Straight from (0, 0) to (1, 1).
    static AnimationCurve Linear01() { return {{0, 0}, {1, 1}}; }

    /// Inserts a key behind every key of an earlier or equal time.
    void AddKey(float time, float value);
    /// The value at `time`: linear between the surrounding keys, the first or last key's value
    /// outside them, 0 for a curve without keys.
    float Evaluate(float time) const;
    /// Evaluate(time), so that a curve can be passed where a float function is expected.
    float operator()(float time) const { return Evaluate(time); }
};

}  // namespace Trevalo::Utilities
