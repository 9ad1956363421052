#pragma once
// The vibration and the sound that end a round (MGame's RoundFeedback, installed by RegisterPresentationTypes).

#include "game/gameplay/round_feedback.h"

namespace Oskerra::Quorrin::AppManagers {

class RoundVibrations final : public RoundFeedback {
public:
    /// RoundWin or RoundLose through the Vibrations facade (which only logs while its manager is
    /// absent), and the sound of the same name when the sound manager is registered.
    void PlayRoundEnd(bool victory) override;
};

}  // namespace Oskerra::Quorrin::AppManagers
