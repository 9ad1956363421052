#pragma once
// A calendar date and time with 100-nanosecond resolution and a kind, as player data stores it.
//
// The time point counts 100-ns ticks on the proleptic Gregorian calendar (std::chrono::sys_time);
// the kind only labels how the value is meant (no zone, universal, local): nothing converts between
// zones. The packed form is the 64-bit number the store keeps: the low 62 bits are the ticks since
// 0001-01-01 00:00:00, the top 2 bits the kind (so local date-times pack to negative numbers).

#include <chrono>
#include <cstdint>
#include <string>

namespace Trevalo::Modules::Data {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

/// 100 nanoseconds.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

struct DateTime {
    using TimePoint = std::chrono::sys_time<Ticks>;

    /// 0001-01-01 00:00:00, the first representable instant.
    static constexpr TimePoint kMin = TimePoint(std::chrono::sys_days(std::chrono::year(1) / 1 / 1));
    /// 9999-12-31 23:59:59.9999999, the last one.
    static constexpr TimePoint kMax = TimePoint(std::chrono::sys_days(std::chrono::year(10000) / 1 / 1)) - Ticks(1);

    TimePoint time = kMin;
    DateTimeKind kind = DateTimeKind::Unspecified;

    constexpr DateTime() = default;
    /// A time point outside kMin … kMax throws ArgumentOutOfRangeError("time").
    DateTime(TimePoint t, DateTimeKind k);
    /// Midnight plus the given time of day; an invalid date or time throws ArgumentOutOfRangeError.
    static DateTime FromCalendar(int year, unsigned month, unsigned day, int hour, int minute, int second,
                                 DateTimeKind kind = DateTimeKind::Unspecified);
    /// Ticks since 0001-01-01, 0 … 3,155,378,975,999,999,999; outside throws ArgumentOutOfRangeError("ticks").
    static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind);
    /// The wall clock now, in universal time.
    static DateTime UtcNow();

    /// Ticks since 0001-01-01 00:00:00.
    std::int64_t TicksSinceYearOne() const { return (time - kMin).count(); }
    /// The packed 64-bit form (see above).
    std::int64_t ToBinary() const;
    /// Reads the packed form; the fourth kind pattern (3) reads as local. Ticks past kMax throw
    /// ArgumentOutOfRangeError("dateData").
    static DateTime FromBinary(std::int64_t packed);

    /// "YYYY-MM-DD hh:mm:ss.fffffff" followed by " UTC" or " local" for those kinds.
    std::string ToString() const;

    bool operator==(const DateTime&) const = default;
};

}  // namespace Trevalo::Modules::Data
