#pragma once
// The game's kinds of haptic feedback (keys of the vibrations configuration).

#include <cstdint>

#include "engine/core/reflected.h"

namespace Oskerra::Quorrin::Configs {

enum class VibrationsTypes : std::int32_t { UIButtonClick = 0, RoundWin = 1, RoundLose = 2 };
ENGINE_REFLECTED_ENUM(VibrationsTypes)

}  // namespace Oskerra::Quorrin::Configs
