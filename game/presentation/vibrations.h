#pragma once
// The vibration facade: plays haptic feedback without holding the vibration manager. Until that
// manager exists in the game every call reports that it is not initialised and does nothing.

#include <cstdint>

namespace Oskerra::Quorrin::Configs {

/// The game's kinds of haptic feedback.
enum class VibrationsTypes : std::int32_t { UIButtonClick = 0, RoundWin = 1, RoundLose = 2 };

}  // namespace Oskerra::Quorrin::Configs

namespace Oskerra::Quorrin::AppManagers {

class Vibrations {
public:
    /// Plays one kind of feedback through the vibration manager; without one, logs
    /// "[MVibration]: Action failed. Vibration Manager is not initialized yet." and does nothing.
    static void PlayVibration(Configs::VibrationsTypes vibrationType);
};

}  // namespace Oskerra::Quorrin::AppManagers
