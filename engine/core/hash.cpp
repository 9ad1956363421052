/*
 * Folds values into one running 64-bit FNV-1a state; text, integers and quantised numbers all end
 * up in Bytes, so the result depends on the order of the calls.
 */
#include "engine/core/hash.h"

#include <cmath>
#include <limits>

namespace Engine {

Hasher& Hasher::Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        _h ^= p[i];
        _h *= 0x100000001b3ull;
    }
    return *this;
}

Hasher& Hasher::Int(std::int64_t value) {
    unsigned char b[8];
    const auto u = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(u >> (8 * i));
    return Bytes(b, sizeof b);
}

Hasher& Hasher::Text(std::string_view text) {
    // The length keeps neighbouring texts apart: "ab" then "c" hashes differently from "a" then
    // "bc".
    Int(static_cast<std::int64_t>(text.size()));
    return Bytes(text.data(), text.size());
}

Hasher& Hasher::Quantised(double value, double quantum) { return Int(Quantise(value, quantum)); }

std::int64_t Quantise(double value, double quantum) {
    // Tested first, since converting a NaN to an integer is undefined; it takes the lowest code,
    // which is why the lower end below uses min + 1.
    if (std::isnan(value)) return std::numeric_limits<std::int64_t>::min();
    const double q = std::round(value / quantum);
    // Beyond +-2^62 a count of quanta means nothing any more; both ends get a code of their own.
    if (q >= 4.6e18) return std::numeric_limits<std::int64_t>::max();
    if (q <= -4.6e18) return std::numeric_limits<std::int64_t>::min() + 1;
    return q == 0 ? 0 : static_cast<std::int64_t>(q);
}

std::string HexDigits(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    // Fills from the last digit backwards, so 255 gives fourteen zeros and then "ff".
    for (int i = 15; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = kDigits[value & 15];
    return out;
}

}  // namespace Engine
