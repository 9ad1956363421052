/*
 * Exposes the tuning values to reflection and corrects those below their minimum. Validate copies
 * the old values, corrects the fields in place and then compares, so values that are already
 * correct give false.
 */
#include "game/gameplay/dynamic_difficulty_config.h"

#include <algorithm>
#include <cmath>

namespace Oskerra::Quorrin::Configs {

ENGINE_REFLECT(DynamicDifficultyConfig, "Oskerra.Quorrin.Configs.DynamicDifficultyConfig") {
    r.Field("MinMaxDifficulties", &DynamicDifficultyConfig::MinMaxDifficulties)
        .Field("MatchesCoundStartAfter", &DynamicDifficultyConfig::MatchesCoundStartAfter)
        .Field("WinsInARowToIncreaseDifficulty", &DynamicDifficultyConfig::WinsInARowToIncreaseDifficulty)
        .Field("LosesInARowToDecreaseDifficulty", &DynamicDifficultyConfig::LosesInARowToDecreaseDifficulty);
}

bool DynamicDifficultyConfig::Validate() {
    const Engine::Vec2 range = MinMaxDifficulties;
    const std::int32_t start = MatchesCoundStartAfter, wins = WinsInARowToIncreaseDifficulty, loses = LosesInARowToDecreaseDifficulty;
    // A start of -5 becomes 0, and a run length of 0 becomes 1; either change makes the result
    // true.
    MatchesCoundStartAfter = std::max(MatchesCoundStartAfter, 0);
    WinsInARowToIncreaseDifficulty = std::max(WinsInARowToIncreaseDifficulty, 1);
    LosesInARowToDecreaseDifficulty = std::max(LosesInARowToDecreaseDifficulty, 1);
    // Truncation drops the fraction on both sides of zero: 2.7 becomes 2 and -2.7 becomes -2,
    // where rounding down would give -3.
    MinMaxDifficulties = {std::trunc(MinMaxDifficulties.x), std::trunc(MinMaxDifficulties.y)};
    return start != MatchesCoundStartAfter || wins != WinsInARowToIncreaseDifficulty || loses != LosesInARowToDecreaseDifficulty ||
           !(range == MinMaxDifficulties);
}

}  // namespace Oskerra::Quorrin::Configs
