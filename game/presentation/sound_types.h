#pragma once
// The game's kinds of one-shot sound and of music track (keys of the sounds configuration).

#include <cstdint>

#include "engine/core/reflected.h"

namespace Oskerra::Quorrin::Configs {

// The three place holders keep their numbers and names; the kinds after them are the fight's and
// the round's end.
enum class SoundTypes : std::int32_t {
    UIButtonClick = 0,
    PlaceHolder1 = 1,
    PlaceHolder2 = 2,
    PlaceHolder3 = 3,
    RoundWin = 4,
    RoundLose = 5,
    Shot = 6,
    Hit = 7,
    BotDeath = 8,
    TowerDestroyed = 9,
};
ENGINE_REFLECTED_ENUM(SoundTypes)

enum class MusicTypes : std::int32_t { DefaultMusic = 0 };
ENGINE_REFLECTED_ENUM(MusicTypes)

}  // namespace Oskerra::Quorrin::Configs
