/*
 * Builds routines out of lambdas that own their progress by value, so routines made by separate
 * calls share none. A step receives the elapsed time, advances the progress as a fraction of the
 * period and returns true to go on or false when finished. Timed actions and completions run on
 * the step after the one in which the progress reached its end.
 */
#include "framework/utilities/cor_col.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/math.h"

namespace Trevalo::Utilities {
namespace {

// Lets callers leave an action empty.
void Call(const CorCol::Action& action) {
    if (action) action();
}

// Called by the factories themselves, so a missing callback throws when the routine is built, not
// on its first step.
template <class F>
void Require(const F& f, const char* name) {
    if (!f) throw Engine::ArgumentNullError(name);
}

// The shared shape of the interpolations: a later step with t at its end completes; otherwise t
// advances and the value of t is reported.
Routine Interpolation(float period, float end, std::function<float(float)> valueOf, CorCol::ValueCallback valueUpdate,
                      CorCol::Action onComplete) {
    // With period 1, end 1 and steps of 0.5, the first two steps report the values for 0.5 and 1,
    // and the third calls onComplete without reporting again.
    return Routine([=, t = 0.0f, first = true](float deltaTime) mutable {
        if (!first && t >= end) {
            Call(onComplete);
            return false;
        }
        first = false;
        t += deltaTime / period;
        valueUpdate(valueOf(t));
        return true;
    });
}

// A triangle wave of period 2: 0.5 gives 0.5, 1 gives 1, 1.5 gives 0.5 and 2 gives 0. Past 2 it
// climbs again, so 2.25 gives 0.25.
float PingPong(float t) {
    const float r = t - 2.0f * std::floor(t / 2.0f);
    return 1.0f - std::fabs(Engine::Clamp(r, 0.0f, 2.0f) - 1.0f);
}

}  // namespace

Routine CorCol::DelayAction(float delay, Action action) {
    return Routine([=, t = 0.0f, first = true](float deltaTime) mutable {
        if (!first && t >= 1) {
            Call(action);
            return false;
        }
        first = false;
        t += deltaTime / delay;
        return true;
    });
}

// The first step only waits; the second runs the action.
Routine CorCol::DelayByFrame(Action action) {
    return Routine([=, first = true](float) mutable {
        if (first) {
            first = false;
            return true;
        }
        Call(action);
        return false;
    });
}

Routine CorCol::LerpValue(float duration, ValueCallback valueUpdate, float min, float max, Action onComplete) {
    Require(valueUpdate, "valueUpdate");
    return Interpolation(
        duration, 1.0f,
        [min, max](float t) {
            // The last step usually carries t past 1, and the clamp keeps the result from passing
            // max.
            const float k = Engine::Clamp(t, 0.0f, 1.0f);
            // The end is reported as `max` itself, free of the rounding of min + (max − min).
            return k >= 1.0f ? max : min + k * (max - min);
        },
        std::move(valueUpdate), std::move(onComplete));
}

Routine CorCol::LerpValue01(float duration, ValueCallback valueUpdate, Action onComplete) {
    Require(valueUpdate, "valueUpdate");
    // t is handed on unclamped, unlike in LerpValue: steps of 0.4 report about 0.4, 0.8 and 1.2.
    return Interpolation(duration, 1.0f, [](float t) { return t; }, std::move(valueUpdate), std::move(onComplete));
}

Routine CorCol::LerpValue01(float duration, Curve curve, ValueCallback valueUpdate, Action onComplete) {
    Require(curve, "curve");
    Require(valueUpdate, "valueUpdate");
    return Interpolation(duration, 1.0f, std::move(curve), std::move(valueUpdate), std::move(onComplete));
}

Routine CorCol::LerpValuePingPong(float duration, ValueCallback valueUpdate, Action onComplete) {
    Require(valueUpdate, "valueUpdate");
    // Progress runs to 2, up and back, so the period is half the duration: for 4 seconds t grows
    // by 1 every 2 seconds.
    return Interpolation(duration * 0.5f, 2.0f, PingPong, std::move(valueUpdate), std::move(onComplete));
}

Routine CorCol::LerpValuePingPong(float duration, Curve curve, ValueCallback valueUpdate, Action onComplete) {
    Require(curve, "curve");
    Require(valueUpdate, "valueUpdate");
    return Interpolation(
        duration * 0.5f, 2.0f, [curve = std::move(curve)](float t) { return curve(PingPong(t)); }, std::move(valueUpdate),
        std::move(onComplete));
}

// Waits a full cycle before each action, the first included. With cycleTime 1 and steps of 0.4,
// the action runs on steps 4, 7, 10 and so on.
Routine CorCol::RepeatAction(int times, float cycleTime, Action action, Action onComplete) {
    return Routine([=, t = 0.0f, i = 0, first = true](float deltaTime) mutable {
        if (first) {
            first = false;
            // Nothing to repeat: completes on the first step without running the action.
            if (times <= 0) {
                Call(onComplete);
                return false;
            }
            t = deltaTime / cycleTime;
            return true;
        }
        if (t < 1) {
            t += deltaTime / cycleTime;
            return true;
        }
        Call(action);
        // The last action and onComplete share one step.
        if (++i >= times) {
            Call(onComplete);
            return false;
        }
        // Progress restarts from this step's share; any excess over the finished cycle is dropped.
        t = deltaTime / cycleTime;
        return true;
    });
}

// Acts on the very first step and then once per cycle without end: with cycleTime 1 and steps of
// 0.4, on steps 1, 4, 7.
Routine CorCol::RepeatAction(float cycleTime, Action action) {
    return Routine([=, t = 0.0f, first = true](float deltaTime) mutable {
        if (first) {
            first = false;
            Call(action);
            t = deltaTime / cycleTime;
            return true;
        }
        if (t < 1) {
            t += deltaTime / cycleTime;
            return true;
        }
        Call(action);
        t = deltaTime / cycleTime;
        return true;
    });
}

// Runs the action on every step and never finishes by itself.
Routine CorCol::RepeatAction(Action action) {
    return Routine([action = std::move(action)](float) {
        Call(action);
        return true;
    });
}

}  // namespace Trevalo::Utilities
