#include "engine/haptics/haptic_kind.h"

#include "engine/core/errors.h"
#include "engine/core/reflection.h"

namespace Engine {

ENGINE_ENUM(HapticKind) {
    ReflectEnum<HapticKind>({{"Selection", HapticKind::Selection},
                             {"Success", HapticKind::Success},
                             {"Warning", HapticKind::Warning},
                             {"Failure", HapticKind::Failure},
                             {"LightImpact", HapticKind::LightImpact},
                             {"MediumImpact", HapticKind::MediumImpact},
                             {"HeavyImpact", HapticKind::HeavyImpact},
                             {"None", HapticKind::None}});
}

const std::vector<HapticPulse>& HapticPattern(HapticKind kind) {
    // Short, distinct shapes: a tick for selection, rising pairs for success, a strong-then-soft pair
    // for a warning, three knocks for failure, and single knocks growing with the impact.
    static const std::vector<HapticPulse> patterns[] = {
        {{0, 10, 0.25f}},                                  // Selection
        {{0, 30, 0.5f}, {90, 40, 0.9f}},                   // Success
        {{0, 40, 0.8f}, {120, 30, 0.5f}},                  // Warning
        {{0, 40, 0.7f}, {90, 40, 0.7f}, {180, 60, 1.0f}},  // Failure
        {{0, 20, 0.35f}},                                  // LightImpact
        {{0, 30, 0.6f}},                                   // MediumImpact
        {{0, 40, 1.0f}},                                   // HeavyImpact
        {},                                                // None
    };
    const int index = static_cast<int>(kind);
    if (index < 0 || index > static_cast<int>(HapticKind::None))
        throw ArgumentOutOfRangeError("kind", "Not a haptic kind: " + std::to_string(index) + ".");
    return patterns[index];
}

}  // namespace Engine
