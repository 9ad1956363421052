/*
 * Starts from one interval and narrows it by successive cuts, choosing for each interval a case by
 * how the cut overlaps it. Intervals are trimmed, split or emptied in place, and emptied ones are
 * erased together once the loop is over. The queries only read the resulting list.
 */
#include "framework/utilities/number_set.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace Trevalo::Utilities {

NumberSet::NumberSet(float lowLimit, float highLimit)
    : _includedIntervals{{std::min(lowLimit, highLimit), std::max(lowLimit, highLimit)}} {}

void NumberSet::ExcludeInterval(float from, float to) {
    const float lo = std::min(from, to);
    const float hi = std::max(from, to);
    // Only the intervals present now are visited; a split's upper part is appended behind them.
    const std::size_t count = _includedIntervals.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, not a reference: the append below may reallocate the vector, and f is still read
        // after it.
        const auto [f, t] = _includedIntervals[i];
        if (lo > t || hi < f) continue;
        if (f < lo && hi < t) {
            // Cutting (3, 5) out of (0, 10) leaves (0, 3) at this index and appends (5, 10).
            _includedIntervals.emplace_back(hi, t);
            _includedIntervals[i] = {f, lo};
        } else if (lo <= f && hi >= t) {
            // Zero length marks the interval for the erase after the loop; erasing here would
            // shift the indices still to be visited.
            _includedIntervals[i] = {0.0f, 0.0f};
        } else if (lo > f && hi > t) {
            _includedIntervals[i] = {f, lo};
        } else if (lo < f && hi < t) {
            _includedIntervals[i] = {hi, t};
        } else {
            Engine::Log::Warning("[NumberSet]: Couldn't exclude interval.");
        }
    }
    std::erase_if(_includedIntervals, [](const Interval& v) { return v.first == v.second; });
}

std::optional<NumberSet::Interval> NumberSet::GetLargestInterval() const {
    float largest = 0.0f;
    for (const auto& [f, t] : _includedIntervals) largest = std::max(largest, t - f);
    if (largest == 0.0f) return std::nullopt;
    // Repeating the same subtraction gives the same float, so exact comparison finds the first
    // longest interval.
    for (const auto& v : _includedIntervals)
        if (v.second - v.first == largest) return v;
    return std::nullopt;
}

void NumberSet::LogNumberSet() const {
    Engine::Log::Info("--- NumberSet current state ---");
    for (const auto& [f, t] : _includedIntervals) Engine::Log::Info(fmt::format(" ---> ({}, {})", f, t));
    Engine::Log::Info("-------------------------------");
}

}  // namespace Trevalo::Utilities
