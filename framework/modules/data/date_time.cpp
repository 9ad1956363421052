/*
 * Checks, packs and prints date-times held as 100-ns ticks. Calendar fields, tick counts, the
 * clock and the packed number each end in the checking constructor, so a value built here lies
 * within kMin … kMax. ToBinary and FromBinary are the two halves of the stored form and must
 * change together.
 */
#include "framework/modules/data/date_time.h"

#include <fmt/format.h>

#include "engine/core/errors.h"

namespace Trevalo::Modules::Data {
namespace {
// 2^62 - 1 is larger than kMaxTicks, so each valid tick count fits, but masked bits can still
// exceed the range.
constexpr std::uint64_t kTicksMask = (std::uint64_t(1) << 62) - 1;
constexpr std::int64_t kMaxTicks = (DateTime::kMax - DateTime::kMin).count();
static_assert(kMaxTicks == 3'155'378'975'999'999'999);
}  // namespace

DateTime::DateTime(TimePoint t, DateTimeKind k) : time(t), kind(k) {
    if (t < kMin || t > kMax) throw Engine::ArgumentOutOfRangeError("time", "A date-time lies between the years 1 and 9999.");
}

DateTime DateTime::FromCalendar(int year, unsigned month, unsigned day, int hour, int minute, int second, DateTimeKind kind) {
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    if (year < 1 || year > 9999 || !date.ok()) throw Engine::ArgumentOutOfRangeError("day", "Not a calendar date.");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw Engine::ArgumentOutOfRangeError("hour", "Not a time of day.");
    const auto t = TimePoint(std::chrono::sys_days(date)) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
                   std::chrono::seconds(second);
    return DateTime(t, kind);
}

DateTime DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
    if (ticks < 0 || ticks > kMaxTicks) throw Engine::ArgumentOutOfRangeError("ticks", "Ticks lie between 0 and 3155378975999999999.");
    return DateTime(kMin + Ticks(ticks), kind);
}

DateTime DateTime::UtcNow() {
    return DateTime(std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now()), DateTimeKind::Utc);
}

std::int64_t DateTime::ToBinary() const {
    const std::uint64_t packed = (static_cast<std::uint64_t>(kind) << 62) | static_cast<std::uint64_t>(TicksSinceYearOne());
    return static_cast<std::int64_t>(packed);  // two's complement since C++20
}

DateTime DateTime::FromBinary(std::int64_t packed) {
    // Unsigned, so that the shift by 62 brings in zeros instead of copies of the sign bit.
    const auto bits = static_cast<std::uint64_t>(packed);
    const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    // Checked before FromTicks so that the error names "dateData" and not "ticks".
    if (ticks > kMaxTicks) throw Engine::ArgumentOutOfRangeError("dateData", "The packed ticks lie past the year 9999.");
    const unsigned kindBits = static_cast<unsigned>(bits >> 62);
    const DateTimeKind kind = kindBits == 0 ? DateTimeKind::Unspecified : kindBits == 1 ? DateTimeKind::Utc : DateTimeKind::Local;
    return FromTicks(ticks, kind);
}

std::string DateTime::ToString() const {
    // Floor, not truncation: before 1970 the count is negative. One hour before the epoch gives
    // day -1 and a rest of 23 hours, never a negative rest.
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date{day};
    const Ticks rest = time - day;
    const std::int64_t r = rest.count();
    const char* suffix = kind == DateTimeKind::Utc ? " UTC" : kind == DateTimeKind::Local ? " local" : "";
    // For 01:02:03.5 r is 37,235,000,000: 1 hour, 62 % 60 = 2 minutes, 3723 % 60 = 3 seconds,
    // fraction 5000000.
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:07}{}", int(date.year()), unsigned(date.month()), unsigned(date.day()),
                       r / 36'000'000'000, r / 600'000'000 % 60, r / 10'000'000 % 60, r % 10'000'000, suffix);
}

}  // namespace Trevalo::Modules::Data
