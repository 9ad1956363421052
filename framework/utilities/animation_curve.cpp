/*
 * Keeps keys in time order as they are added and evaluates by walking them from the front to the
 * first segment that reaches the given time.
 */
#include "framework/utilities/animation_curve.h"

#include <algorithm>

#include "engine/core/reflection.h"

namespace Trevalo::Utilities {

ENGINE_RECORD(Keyframe, "Trevalo.Utilities.Keyframe") { r.Field("time", &Keyframe::time).Field("value", &Keyframe::value); }
ENGINE_RECORD(AnimationCurve, "Trevalo.Utilities.AnimationCurve") { r.Field("keys", &AnimationCurve::keys); }

void AnimationCurve::AddKey(float time, float value) {
    auto at = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    keys.insert(at, Keyframe{time, value});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    // Written as a negation so that a NaN time also ends here.
    if (!(time > keys.front().time)) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        // With keys (1, 1) and (3, 5), time 2 gives 1 + 4 * 0.5 = 3.
        if (time <= b.time) {
            const float span = b.time - a.time;
            return span > 0 ? a.value + (b.value - a.value) * ((time - a.time) / span) : b.value;
        }
    }
    return keys.back().value;
}

}  // namespace Trevalo::Utilities
