#pragma once
// Ready-made frame-stepped routines: delays, value interpolations over time and repetitions. Each
// function only creates the routine; hand it to a RoutineRunner (StartRoutine) to run it.
//
// Time is the sum of the scaled frame durations the runner passes in, so every routine slows down,
// speeds up and stops with the time scale. Progress t advances by deltaTime / period per step; the
// first step runs in the starting frame. Value callbacks and curves are required (a missing one
// throws ArgumentNullError naming it); actions and completion callbacks may be empty. A zero or
// negative duration follows float arithmetic: zero completes on the next step when time moves, a
// negative one never completes.

#include <functional>

#include "framework/utilities/routine.h"

namespace Trevalo::Utilities {

class CorCol {
public:
    using Action = std::function<void()>;
    using ValueCallback = std::function<void(float)>;
    using Curve = std::function<float(float)>;

    /// Calls `action` once, on the first step at which `delay` seconds have passed (with a delay of
    /// 0: on the next frame).
    static Routine DelayAction(float delay, Action action);
    /// Calls `action` on the next frame.
    static Routine DelayByFrame(Action action);
    /// Reports min + clamp(t, 0, 1)·(max − min) on every step, from the starting frame (already one
    /// frame in) up to exactly `max`; `onComplete` runs one frame after `max` was reported.
    static Routine LerpValue(float duration, ValueCallback valueUpdate, float min, float max, Action onComplete = {});
    /// Reports the raw progress t (not clamped: the last value is usually a little above 1).
    static Routine LerpValue01(float duration, ValueCallback valueUpdate, Action onComplete = {});
    /// Reports curve(t) for the raw progress t.
    static Routine LerpValue01(float duration, Curve curve, ValueCallback valueUpdate, Action onComplete = {});
    /// Reports 0 → 1 → 0 over `duration` (t runs to 2 with period duration / 2); ends on the first
    /// step at which t ≥ 2.
    static Routine LerpValuePingPong(float duration, ValueCallback valueUpdate, Action onComplete = {});
    /// The ping-pong value passed through `curve`.
    static Routine LerpValuePingPong(float duration, Curve curve, ValueCallback valueUpdate, Action onComplete = {});
    /// Calls `action` `times` times, once per full cycle (the first after one cycle), and
    /// `onComplete` in the step of the last call; with `times` ≤ 0 only `onComplete`, at once.
    static Routine RepeatAction(int times, float cycleTime, Action action, Action onComplete = {});
    /// Calls `action` at start and then once per cycle, forever.
    static Routine RepeatAction(float cycleTime, Action action);
    /// Calls `action` on every step, starting with the start step, forever.
    static Routine RepeatAction(Action action);
};

}  // namespace Trevalo::Utilities
