#pragma once
// The vibration that ends a round (MGame's RoundFeedback, installed by RegisterPresentationTypes).

#include "game/gameplay/round_feedback.h"

namespace Oskerra::Quorrin::AppManagers {

class RoundVibrations final : public RoundFeedback {
public:
    /// RoundWin or RoundLose through the Vibrations facade (which only logs while its manager is absent).
    void PlayRoundEnd(bool victory) override;
};

}  // namespace Oskerra::Quorrin::AppManagers
