#pragma once
// A set of real numbers kept as closed intervals from which intervals can be cut out. The intervals
// never overlap and stay in the order in which they arose (not sorted).

#include <optional>
#include <utility>
#include <vector>

namespace Trevalo::Utilities {

class NumberSet {
public:
    /// A closed interval (from, to) with from ≤ to.
    using Interval = std::pair<float, float>;

    /// The one interval (min of the two, max of the two).
    NumberSet(float lowLimit, float highLimit);

    /// Cuts [min(from, to), max(from, to)] out of every interval it meets. A cut whose one end
    /// coincides with an end of an interval while its other end lies inside that interval is not
    /// supported: it logs "[NumberSet]: Couldn't exclude interval." and leaves that interval.
    void ExcludeInterval(float from, float to);
    /// The first interval (in list order) of the largest length; nothing when the set is empty or
    /// every interval has length 0.
    std::optional<Interval> GetLargestInterval() const;
    /// Writes the intervals to the log, one information line each, between a header and a footer.
    void LogNumberSet() const;

    /// The intervals, in the order in which they arose.
    const std::vector<Interval>& IncludedIntervals() const { return _includedIntervals; }

private:
    std::vector<Interval> _includedIntervals;
};

}  // namespace Trevalo::Utilities
