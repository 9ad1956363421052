/*
 * Defines the reflected fields, random choice, absolute value and text forms of the integer pair.
 */
#include "framework/utilities/int2.h"

#include <fmt/format.h>

#include "engine/core/random.h"
#include "engine/core/reflection.h"

namespace Trevalo::Utilities {

ENGINE_RECORD(Int2, "Trevalo.Utilities.Int2") { r.Field("x", &Int2::x).Field("y", &Int2::y); }

Int2 Int2::GetRandom() const { return {Engine::Random::Range(0, x), Engine::Random::Range(0, y)}; }

// Negating in 64 bits avoids int overflow: -2147483648 becomes 2147483648, which Wrap turns back
// into -2147483648.
Int2 Int2::Abs() const { return {x < 0 ? Wrap(-std::int64_t(x)) : x, y < 0 ? Wrap(-std::int64_t(y)) : y}; }

std::string Int2::ToString() const {
    return fmt::format("(<color=red><b>{}</b></color>:<color=#00db03><b>{}</b></color>)", x, y);
}

std::string Int2::ToStringRaw() const { return fmt::format("({}:{})", x, y); }

}  // namespace Trevalo::Utilities
