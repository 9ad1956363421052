#include "game/presentation/round_vibrations.h"

#include "framework/managers/managers.h"
#include "game/presentation/msound.h"
#include "game/presentation/vibrations.h"

namespace Oskerra::Quorrin::AppManagers {

void RoundVibrations::PlayRoundEnd(bool victory) {
    Vibrations::PlayVibration(victory ? Configs::VibrationsTypes::RoundWin : Configs::VibrationsTypes::RoundLose);
    // The round's sound goes with its vibration; without a sound manager (rounds run bare in tests)
    // there is nothing to hear and nothing to report.
    if (auto* sound = Trevalo::Core::ManagersCore::Managers::Resolve<MSound>())
        sound->PlaySound(victory ? Configs::SoundTypes::RoundWin : Configs::SoundTypes::RoundLose);
}

}  // namespace Oskerra::Quorrin::AppManagers
