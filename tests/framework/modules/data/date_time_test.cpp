// The packed date-time: tick counts of known dates, the kind bits and the stored decimal text.
#include <gtest/gtest.h>

#include "framework/modules/data/date_time.h"
#include "framework/modules/data/stored_values.h"

using namespace Trevalo::Modules::Data;

namespace {

// One date-time with its expected ticks and stored text. The name becomes part of the test's name,
// so it has to be unique and made of letters and digits.
struct PackCase {
    const char* name;
    DateTime value;
    // Ticks alone, without the kind: the UTC, unspecified and local cases for 2026 share one
    // number and differ only in the stored text.
    std::int64_t ticks;
    // The packed value as a signed 64-bit decimal. For the local kind the top bit counts as -2^63,
    // so the text is -9223372036854775808 + 639334944000000000 = -8584037092854775808.
    const char* storedText;
};

class DateTimePackTest : public ::testing::TestWithParam<PackCase> {};

TEST_P(DateTimePackTest, PacksTicksAndKindIntoTheStoredText) {
    const PackCase& c = GetParam();
    EXPECT_EQ(c.value.TicksSinceYearOne(), c.ticks);
    // Encoding and decoding are each compared with the fixed text. A round trip alone would not
    // notice if both directions changed together, and values already stored would then be misread.
    EXPECT_EQ(StoredValues::EncodeDateTime(c.value), c.storedText);
    EXPECT_EQ(StoredValues::DecodeDateTime(c.storedText), c.value);
    EXPECT_EQ(DateTime::FromBinary(c.value.ToBinary()), c.value);
}

// 2026-12-22 is day 739,971 after 0001-01-01: 739,971 × 864,000,000,000 = 639,334,944,000,000,000 ticks.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimePackTest,
    ::testing::Values(
        PackCase{"Utc2026", DateTime::FromCalendar(2026, 12, 22, 0, 0, 0, DateTimeKind::Utc),
                 639'334'944'000'000'000, "5251020962427387904"},
        PackCase{"Unspecified2026", DateTime::FromCalendar(2026, 12, 22, 0, 0, 0), 639'334'944'000'000'000,
                 "639334944000000000"},
        // Kind 2 sets the top bit: local date-times are negative numbers.
        PackCase{"Local2026", DateTime::FromCalendar(2026, 12, 22, 0, 0, 0, DateTimeKind::Local),
                 639'334'944'000'000'000, "-8584037092854775808"},
        PackCase{"UnixEpochUtc", DateTime::FromCalendar(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc),
                 621'355'968'000'000'000, "5233041986427387904"},
        PackCase{"FirstInstant", DateTime(), 0, "0"},
        PackCase{"LastInstant", DateTime(DateTime::kMax, DateTimeKind::Unspecified),
                 3'155'378'975'999'999'999, "3155378975999999999"},
        PackCase{"TimeOfDay", DateTime::FromCalendar(2000, 2, 29, 13, 45, 30, DateTimeKind::Utc),
                 630'873'792'000'000'000 + (13 * 3600 + 45 * 60 + 30) * 10'000'000LL, "5242560305727387904"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateTimeTest, TheFourthKindPatternReadsAsLocal) {
    // Sets both kind bits and leaves 42 in the low 62 bits. The shift is done on an unsigned
    // number because the result does not fit the positive range of a signed one.
    const std::int64_t packed = static_cast<std::int64_t>((std::uint64_t(3) << 62) | 42u);
    const DateTime d = DateTime::FromBinary(packed);
    // Two bits allow four patterns but there are only three kinds; the pattern 3 is accepted and
    // folded into Local, with the ticks untouched.
    EXPECT_EQ(d.kind, DateTimeKind::Local);
    EXPECT_EQ(d.TicksSinceYearOne(), 42);
}

TEST(DateTimeTest, InvalidValuesAreRejected) {
    // One tick above the largest allowed value, 3'155'378'975'999'999'999, with both kind bits at
    // zero, so it is the tick count that gets refused.
    EXPECT_THROW(DateTime::FromBinary(3'155'378'976'000'000'000), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::FromTicks(-1, DateTimeKind::Utc), Engine::ArgumentOutOfRangeError);
    // 2025 is not a leap year. The TimeOfDay case above covers the other side with 29 February
    // 2000, which is valid.
    EXPECT_THROW(DateTime::FromCalendar(2025, 2, 29, 0, 0, 0), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::FromCalendar(0, 1, 1, 0, 0, 0), Engine::ArgumentOutOfRangeError);
    // Hours run from 0 to 23, so 24:00 is not taken as midnight of the next day.
    EXPECT_THROW(DateTime::FromCalendar(2025, 1, 1, 24, 0, 0), Engine::ArgumentOutOfRangeError);
    // The whole text has to be one integer: a trailing letter, a leading space or a fraction is
    // refused, not skipped. The last text has 20 digits and is too large for 64 bits.
    for (const char* text : {"", "abc", "12x", " 12", "1.5", "99999999999999999999"})
        EXPECT_THROW(StoredValues::DecodeDateTime(text), Engine::ParseError) << '"' << text << '"';
}

TEST(DateTimeTest, TextForm) {
    EXPECT_EQ(DateTime::FromCalendar(2026, 12, 22, 7, 5, 9, DateTimeKind::Utc).ToString(),
              "2026-12-22 07:05:09.0000000 UTC");
    // The seven decimals show single ticks, each a ten-millionth of a second, so one tick appears
    // as .0000001. The unspecified kind below adds no suffix.
    EXPECT_EQ(DateTime::FromTicks(1, DateTimeKind::Local).ToString(), "0001-01-01 00:00:00.0000001 local");
    EXPECT_EQ(DateTime::FromTicks(0, DateTimeKind::Unspecified).ToString(), "0001-01-01 00:00:00.0000000");
}

}  // namespace
