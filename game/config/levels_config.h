#pragma once
// The level list in play order, what to play once the player has passed its end, and where level
// instances are placed. Level selection itself is MWorld's.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "framework/utilities/int2.h"

namespace Engine { class ValidationContext; }

namespace Oskerra::Quorrin::Configs {

class LevelsConfig : public Engine::Object {
    ENGINE_REFLECTED(LevelsConfig)
public:
    /// What level to play once the level index has passed the end of Levels.
    enum class OnAllCompletedChoose : std::int32_t { RandomFromAll = 0, LoopAll = 1, RandomFromInterval = 2, LoopInterval = 3 };
    ENGINE_REFLECTED_NESTED_ENUM(OnAllCompletedChoose)

    OnAllCompletedChoose WhenAllLevelsCompletedChoose = OnAllCompletedChoose::RandomFromAll;
    /// Inclusive range of indices of Levels used by the two interval choices.
    Trevalo::Utilities::Int2 Interval;
    /// World position at which level instances are created.
    Engine::Vec3 LevelSpawnPosition{0, 0, 0};
    /// Level templates in play order; each root carries the gameplay's LevelData, which the gameplay
    /// folder's content check requires (configuration sits below gameplay and cannot name it).
    std::vector<Engine::Handle<Engine::SceneObject>> Levels;
    /// Waves that clear each entry of Levels, by position: a round on that level is won once its wave
    /// counter passes this many waves. 0, or no entry for the level: never cleared (the round ends only
    /// when the tower falls).
    std::vector<std::int32_t> WavesToClear;

    /// WavesToClear of the entry of Levels at `entry`; 0 when it has none.
    int WavesToClearFor(int entry) const;

    /// True exactly for the two interval choices (the editor shows Interval only then).
    bool _showInterval() const {
        return WhenAllLevelsCompletedChoose == OnAllCompletedChoose::RandomFromInterval ||
               WhenAllLevelsCompletedChoose == OnAllCompletedChoose::LoopInterval;
    }

    /// The edit-time correction: each end of Interval raised to 0, then lowered to the last index of
    /// Levels (both become -1 for an empty list).
    void ClampInterval();
    /// The edit-time check: ClampInterval, then an error for a looping interval left empty, a negative
    /// wave count, or more wave counts than levels.
    static void Check(LevelsConfig& config, Engine::ValidationContext& context);
};

}  // namespace Oskerra::Quorrin::Configs
