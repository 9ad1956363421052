#pragma once
// The eight haptic kinds and the rumble pattern each one plays.

#include <vector>

#include "engine/core/reflected.h"

namespace Engine {

enum class HapticKind {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7,
};
ENGINE_REFLECTED_ENUM(HapticKind)

/// One rumble of a pattern.
struct HapticPulse {
    int startMs = 0;      ///< milliseconds after the pattern starts
    int durationMs = 0;   ///< milliseconds
    float strength = 0;   ///< 0..1 of the motor's range
};

/// The pulses of a kind, in start order (None: none). A value outside the enumeration throws
/// ArgumentOutOfRangeError.
const std::vector<HapticPulse>& HapticPattern(HapticKind kind);

}  // namespace Engine
