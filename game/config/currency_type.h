#pragma once
// The two currencies: money for in-round upgrades, gems for menu upgrades.

#include <cstdint>

#include "engine/core/reflected.h"

namespace Oskerra::Quorrin {

/// The balance a currency pack pays into.
enum class CurrencyType : std::int32_t { Money = 0, Gems = 1 };
ENGINE_REFLECTED_ENUM(CurrencyType)

}  // namespace Oskerra::Quorrin
