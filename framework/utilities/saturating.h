#pragma once
// Integer sums that stop at the ends of int instead of wrapping, for balances, levels and counters
// that grow without bound in play: a level index of INT_MAX raised by a win stays INT_MAX, where a
// wrapped sum would turn it negative and leave it there (a negative level loads nothing).

#include <algorithm>
#include <climits>

namespace Trevalo::Utilities {

/// a + b, held to [INT_MIN, INT_MAX].
constexpr int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

/// a − b, held to [INT_MIN, INT_MAX].
constexpr int SaturatingSub(int a, int b) {
    const long long difference = static_cast<long long>(a) - b;
    return static_cast<int>(std::clamp<long long>(difference, INT_MIN, INT_MAX));
}

}  // namespace Trevalo::Utilities
