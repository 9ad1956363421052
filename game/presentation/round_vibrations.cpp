#include "game/presentation/round_vibrations.h"

#include "game/presentation/vibrations.h"

namespace Oskerra::Quorrin::AppManagers {

void RoundVibrations::PlayRoundEnd(bool victory) {
    Vibrations::PlayVibration(victory ? Configs::VibrationsTypes::RoundWin : Configs::VibrationsTypes::RoundLose);
}

}  // namespace Oskerra::Quorrin::AppManagers
