#pragma once
// Tuning of the dynamic difficulty: how many rounds are warm-up, and the lengths of the win and loss
// runs that complete a difficulty change.

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace Oskerra::Quorrin::Configs {

class DynamicDifficultyConfig : public Engine::Object {
    ENGINE_REFLECTED(DynamicDifficultyConfig)
public:
    /// Lowest and highest difficulty, whole numbers in [-20, 20]; not read by the game.
    Engine::Vec2 MinMaxDifficulties{0, 0};
    /// Rounds that do not count toward the streaks (>= 0).
    std::int32_t MatchesCoundStartAfter = 0;
    /// Length of the win run that completes an increase (>= 1).
    std::int32_t WinsInARowToIncreaseDifficulty = 1;
    /// Length of the loss run that completes a decrease (>= 1).
    std::int32_t LosesInARowToDecreaseDifficulty = 1;

    /// The edit-time correction: counts raised to their minimum, the range truncated toward zero.
    /// Returns whether anything changed.
    bool Validate();
};

}  // namespace Oskerra::Quorrin::Configs
