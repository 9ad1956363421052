#pragma once
// A frame-stepped routine: a step function that a RoutineRunner calls once per frame with that frame's
// scaled duration, until it reports that it has ended.

#include <functional>
#include <utility>

#include "engine/core/errors.h"

namespace Trevalo::Utilities {

class Routine {
public:
    /// Advances by `deltaTime` seconds of game time; returns false once the routine has ended.
    using StepFunction = std::function<bool(float deltaTime)>;

    Routine() = default;
    explicit Routine(StepFunction step) : _step(std::move(step)) {
        if (!_step) throw Engine::ArgumentNullError("step");
    }

    /// One step. Stepping a routine that has ended (or an empty one) does nothing and returns false.
    bool Step(float deltaTime) {
        if (!_step) return false;
        if (_step(deltaTime)) return true;
        _step = nullptr;
        return false;
    }
    /// True until the routine has ended.
    bool IsRunning() const { return static_cast<bool>(_step); }

private:
    StepFunction _step;
};

}  // namespace Trevalo::Utilities
