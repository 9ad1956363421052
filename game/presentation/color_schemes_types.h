#pragma once
// The colour schemes and the rules by which the current one changes.

#include <cstdint>

#include "engine/core/reflected.h"

namespace Oskerra::Quorrin::Configs {

/// The schemes; their number is the number of members (3).
enum class ColorSchemes : std::int32_t { ColorScheme1 = 0, ColorScheme2 = 1, ColorScheme3 = 2 };
ENGINE_REFLECTED_ENUM(ColorSchemes)

enum class ColorSchemeChangeLogic : std::int32_t { RandomEveryLevel = 0, RandomEveryXCompletedLevels = 1, ChangeWithLevelProgression = 2 };
ENGINE_REFLECTED_ENUM(ColorSchemeChangeLogic)

}  // namespace Oskerra::Quorrin::Configs
