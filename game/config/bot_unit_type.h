#pragma once
// The enemy kinds, shared by the level runtime, the spawner, the bots and the rewards.

#include <cstdint>

#include "engine/core/reflected.h"

namespace Oskerra::Quorrin {

/// Kind of an enemy unit; None marks "no kind" (no template, no reward).
enum class BotUnitType : std::int32_t { None = -1, Regular = 0, Fast = 1, Big = 2, Boss = 3 };
ENGINE_REFLECTED_ENUM(BotUnitType)

/// True for the four named kinds and None; false for any other value.
constexpr bool IsDefined(BotUnitType type) {
    return static_cast<std::int32_t>(type) >= -1 && static_cast<std::int32_t>(type) <= 3;
}

}  // namespace Oskerra::Quorrin
