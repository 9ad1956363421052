#pragma once
// The colour schemes and the rules by which the current one changes.

#include <cstdint>

namespace Oskerra::Quorrin::Configs {

/// The schemes; their number is the number of members (3).
enum class ColorSchemes : std::int32_t { ColorScheme1 = 0, ColorScheme2 = 1, ColorScheme3 = 2 };

enum class ColorSchemeChangeLogic : std::int32_t { RandomEveryLevel = 0, RandomEveryXCompletedLevels = 1, ChangeWithLevelProgression = 2 };

}  // namespace Oskerra::Quorrin::Configs
