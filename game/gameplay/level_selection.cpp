/*
 * Folds a level index that has run past the authored list back onto a playable entry: indices
 * inside the list return at once, and the rest follow the configured choice.
 */
#include "game/gameplay/level_selection.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace Oskerra::Quorrin::AppManagers {

using Choose = Configs::LevelsConfig::OnAllCompletedChoose;

int ChooseLevelIndex(int levelIndex, int count, Choose choice, Trevalo::Utilities::Int2 interval) {
    if (levelIndex < count) return levelIndex;
    switch (choice) {
        case Choose::RandomFromAll: return Engine::Random::Range(0, count);
        case Choose::LoopAll: return count > 0 ? levelIndex % count : 0;
        // The integer Range leaves out its upper bound, so the + 1 lets interval.y itself be
        // drawn.
        case Choose::RandomFromInterval: return Engine::Random::Range(interval.x, interval.y + 1);
        case Choose::LoopInterval: {
            // Computed in 64 bits: y - x + 1 overflows for extreme intervals.
            const long long length = static_cast<long long>(interval.y) - interval.x + 1;
            if (length <= 0) {
                Engine::Log::Error(fmt::format("[MWorld]: LoopInterval has an empty interval ({}, {}); looping over all levels instead.",
                                               interval.x, interval.y));
                return count > 0 ? levelIndex % count : 0;
            }
            // Counting starts at the first index past the list: with 10 levels and interval (3,
            // 5), indices 10, 11, 12, 13 play 3, 4, 5, 3.
            return static_cast<int>(interval.x + (static_cast<long long>(levelIndex) - count) % length);
        }
    }
    throw Engine::ArgumentOutOfRangeError("WhenAllLevelsCompletedChoose");
}

}  // namespace Oskerra::Quorrin::AppManagers
