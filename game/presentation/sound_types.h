#pragma once
// The game's kinds of one-shot sound and of music track (keys of the sounds configuration).

#include <cstdint>

#include "engine/core/reflected.h"

namespace Oskerra::Quorrin::Configs {

enum class SoundTypes : std::int32_t { UIButtonClick = 0, PlaceHolder1 = 1, PlaceHolder2 = 2, PlaceHolder3 = 3 };
ENGINE_REFLECTED_ENUM(SoundTypes)

enum class MusicTypes : std::int32_t { DefaultMusic = 0 };
ENGINE_REFLECTED_ENUM(MusicTypes)

}  // namespace Oskerra::Quorrin::Configs
