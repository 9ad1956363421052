#pragma once
// The vibration facade: plays haptic feedback without holding the vibration manager. Each call looks
// the manager up without waiting; while it is not registered the call logs
// "[MVibration]: Action failed. Vibration Manager is not initialized yet." and does nothing.

#include "game/presentation/vibrations_types.h"

namespace Oskerra::Quorrin::AppManagers {

class Vibrations {
public:
    /// Forwards to MVibrations.PlayVibration.
    static void PlayVibration(Configs::VibrationsTypes vibrationType);
};

}  // namespace Oskerra::Quorrin::AppManagers
