/*
 * Registers the level list and keeps its settings consistent. Check first has ClampInterval pull
 * the interval into the list, then tests the result and the wave counts, reporting through the
 * validation context. WavesToClearFor is the lookup side and gives a level without an entry the
 * value 0.
 */
#include "game/config/levels_config.h"

#include <algorithm>
#include <string>

#include "engine/assets/content_validators.h"

namespace Oskerra::Quorrin::Configs {

using Choose = LevelsConfig::OnAllCompletedChoose;

ENGINE_ENUM(Choose) {
    Engine::ReflectEnum<Choose>({{"RandomFromAll", Choose::RandomFromAll},
                                 {"LoopAll", Choose::LoopAll},
                                 {"RandomFromInterval", Choose::RandomFromInterval},
                                 {"LoopInterval", Choose::LoopInterval}},
                                "Oskerra.Quorrin.Configs.LevelsConfig.OnAllCompletedChoose");
}

ENGINE_REFLECT(LevelsConfig, "Oskerra.Quorrin.Configs.LevelsConfig") {
    r.Field("WhenAllLevelsCompletedChoose", &LevelsConfig::WhenAllLevelsCompletedChoose)
        .Field("Interval", &LevelsConfig::Interval)
        .Field("LevelSpawnPosition", &LevelsConfig::LevelSpawnPosition)
        .Field("Levels", &LevelsConfig::Levels)
        .Field("WavesToClear", &LevelsConfig::WavesToClear);
}

void LevelsConfig::ClampInterval() {
    const int last = static_cast<int>(Levels.size()) - 1;
    // The max comes before the min so that an empty list, where last is -1, gives -1; std::clamp
    // would be undefined with its bounds reversed. With five levels, (-2, 9) becomes (0, 4).
    auto clamp = [last](int v) { return std::min(std::max(v, 0), last); };
    Interval = {clamp(Interval.x), clamp(Interval.y)};
}

int LevelsConfig::WavesToClearFor(int entry) const {
    // The negative test also guards the cast to an unsigned index below. With counts {3, 5}, entry
    // 1 gives 5 and entry 2 gives 0.
    if (entry < 0 || entry >= static_cast<int>(WavesToClear.size())) return 0;
    return WavesToClear[static_cast<std::size_t>(entry)];
}

// The clamp is the correction the editor applies; a looping interval that is empty after it has no
// defined level mapping, so the check refuses it.
void LevelsConfig::Check(LevelsConfig& c, Engine::ValidationContext& v) {
    // Changes the asset being checked, so the length and the message below use the corrected ends.
    c.ClampInterval();
    if (c.WhenAllLevelsCompletedChoose == Choose::LoopInterval) {
        // Both ends count: (2, 4) has length 3, while the reversed (3, 2) has length 0 and is
        // refused.
        const int length = c.Interval.y - c.Interval.x + 1;
        if (length <= 0)
            v.Error("LoopInterval needs an interval of at least one level; Interval (" + std::to_string(c.Interval.x) + ", " +
                    std::to_string(c.Interval.y) + ") has length " + std::to_string(length));
    }
    for (std::size_t i = 0; i < c.WavesToClear.size(); ++i)
        if (c.WavesToClear[i] < 0)
            v.Error("WavesToClear[" + std::to_string(i) + "] is " + std::to_string(c.WavesToClear[i]) +
                    "; a level is cleared after 1 or more waves, or never (0)");
    // A shorter list passes, since WavesToClearFor supplies 0 for the rest.
    if (c.WavesToClear.size() > c.Levels.size())
        v.Error("WavesToClear has " + std::to_string(c.WavesToClear.size()) + " entries for " + std::to_string(c.Levels.size()) +
                " levels; each entry belongs to the level at its position");
}

}  // namespace Oskerra::Quorrin::Configs
