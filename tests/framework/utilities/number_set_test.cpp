// NumberSet: cutting intervals out, the largest interval and the logged state.
#include <gtest/gtest.h>

#include "framework/utilities/number_set.h"
#include "tests/support/engine_test.h"

using Trevalo::Utilities::NumberSet;
using Interval = NumberSet::Interval;

namespace {

// Cuts intervals out of a NumberSet and checks what remains, which interval is the largest and
// what is logged. In the table each row applies its cuts in order to a new set from 0 to 10, then
// compares the remaining intervals and the number of warnings. The comparison includes the order
// of the intervals, which depends on the order of the cuts and is not sorted by value.
struct CutCase {
    const char* name;
    std::vector<Interval> cuts;
    std::vector<Interval> expected;
    int warnings;
};

// EngineTest is already a complete fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second test base class.
class NumberSetCutTest : public Testing::EngineTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(NumberSetCutTest, CutsFromZeroToTen) {
    // The ends are given in reverse on purpose: the expected intervals still run from 0 to 10, so
    // the constructor has to order them.
    NumberSet set(10, 0);
    for (auto [from, to] : GetParam().cuts) set.ExcludeInterval(from, to);
    EXPECT_EQ(set.IncludedIntervals(), GetParam().expected);
    EXPECT_EQ(Logged().Count("[NumberSet]: Couldn't exclude interval."), GetParam().warnings);
    // Together with the line above, this shows that no other warning was logged.
    EXPECT_EQ(Logged().Count(Engine::LogLevel::Warning), GetParam().warnings);
}

// A cut within an interval that shares just one end with it is refused with a warning, while a cut
// equal to the interval removes it. In SplitsKeepOrderOfArising the first two cuts leave (0, 2),
// (3, 5), (6, 10); cutting 0.5 to 1 shortens the first to (0, 0.5) and puts (1, 2) last. In
// OneCutOverSeveral the cut from 1 to 8 trims the outer two of those intervals and drops (3, 5).
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberSetCutTest,
    ::testing::Values(CutCase{"Inside", {{3, 5}}, {{0, 3}, {5, 10}}, 0},
                      CutCase{"InsideReversedArguments", {{5, 3}}, {{0, 3}, {5, 10}}, 0},
                      CutCase{"Covering", {{-5, 20}}, {}, 0},
                      CutCase{"ExactlyCovering", {{0, 10}}, {}, 0},
                      CutCase{"SharedLowerEnd", {{0, 5}}, {{0, 10}}, 1},
                      CutCase{"SharedUpperEnd", {{5, 10}}, {{0, 10}}, 1},
                      CutCase{"OverUpperEnd", {{8, 12}}, {{0, 8}}, 0},
                      CutCase{"OverLowerEnd", {{-2, 2}}, {{2, 10}}, 0},
                      CutCase{"Outside", {{11, 12}}, {{0, 10}}, 0},
                      CutCase{"TouchingUpperEndOnly", {{10, 12}}, {{0, 10}}, 0},
                      CutCase{"Point", {{4, 4}}, {{0, 4}, {4, 10}}, 0},
                      // The split's upper part is appended after the intervals already there.
                      CutCase{"SplitsKeepOrderOfArising", {{2, 3}, {5, 6}, {0.5f, 1}}, {{0, 0.5f}, {3, 5}, {6, 10}, {1, 2}}, 0},
                      CutCase{"OneCutOverSeveral", {{2, 3}, {5, 6}, {1, 8}}, {{0, 1}, {8, 10}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumberSetTest, LargestIntervalIsTheFirstOfTheLargestLength) {
    NumberSet set(0, 17);
    set.ExcludeInterval(3, 5);
    set.ExcludeInterval(10, 12);
    ASSERT_EQ(set.IncludedIntervals(), (std::vector<Interval>{{0, 3}, {5, 10}, {12, 17}}));
    // (5, 10) and (12, 17) are both 5 long; the earlier one in the list wins.
    EXPECT_EQ(set.GetLargestInterval(), Interval(5, 10));
}

TEST(NumberSetTest, NoLargestIntervalWhenEmptyOrOfZeroLength) {
    NumberSet empty(0, 10);
    // Covers the set beyond both ends, so no interval is left.
    empty.ExcludeInterval(-1, 11);
    EXPECT_FALSE(empty.GetLargestInterval().has_value());
    // The set from 4 to 4 has length 0, and a length must be above zero to count as largest.
    EXPECT_FALSE(NumberSet(4, 4).GetLargestInterval().has_value());
}

class NumberSetLogTest : public Testing::EngineTest {};

TEST_F(NumberSetLogTest, LogsEveryIntervalBetweenHeaderAndFooter) {
    NumberSet set(0, 10);
    // The end 5.5 shows that fractions are printed, while whole numbers such as 3 appear without a
    // decimal point.
    set.ExcludeInterval(3, 5.5f);
    set.LogNumberSet();
    // Compares the whole list of info messages, so an extra, missing or misplaced line fails.
    EXPECT_EQ(Logged().Texts(Engine::LogLevel::Info),
              (std::vector<std::string>{"--- NumberSet current state ---", " ---> (0, 3)", " ---> (5.5, 10)",
                                        "-------------------------------"}));
}

}  // namespace
