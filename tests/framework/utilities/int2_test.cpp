// Int2: arithmetic, bounds, text forms and its serialized fields.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/reflection.h"
#include "framework/utilities/int2.h"
#include "tests/support/engine_test.h"

using Trevalo::Utilities::Int2;

namespace {

// Checks Int2 as a value type: arithmetic and bounds run from tables of cases, while constants,
// conversions, text, random points and reflection have tests of their own. An arithmetic row gives
// two operands and the expected result of the four operators, so one row follows a pair through +,
// -, * and /. In the bounds tests x is compared with the first dimension, the rows, and y with the
// second, the columns. The random test uses that same check on its results before it indexes an
// array with them.
struct BinaryCase {
    const char* name;
    Int2 a, b;
    Int2 sum, difference, product, quotient;
};

class Int2ArithmeticTest : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(Int2ArithmeticTest, WorksComponentByComponent) {
    const BinaryCase& c = GetParam();
    EXPECT_EQ(c.a + c.b, c.sum);
    EXPECT_EQ(c.a - c.b, c.difference);
    EXPECT_EQ(c.a * c.b, c.product);
    EXPECT_EQ(c.a / c.b, c.quotient);
}

// Division is decided per component: {5, 6} / {0, 3} gives 0 for the zero divisor and still 6 / 3
// = 2 for the other. In the last row INT_MIN * -1 and INT_MIN / -1 both give INT_MIN. Built-in
// signed arithmetic is undefined for these overflows, so the operators must not rely on it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Int2ArithmeticTest,
    ::testing::Values(BinaryCase{"Plain", {7, 9}, {2, 3}, {9, 12}, {5, 6}, {14, 27}, {3, 3}},
                      BinaryCase{"TruncatesTowardZero", {-7, 7}, {2, -2}, {-5, 5}, {-9, 9}, {-14, -14}, {-3, -3}},
                      BinaryCase{"ZeroDivisorGivesZero", {5, 6}, {0, 3}, {5, 9}, {5, 3}, {0, 18}, {0, 2}},
                      BinaryCase{"BothDivisorsZero", {5, -6}, {0, 0}, {5, -6}, {5, -6}, {0, 0}, {0, 0}},
                      BinaryCase{"WrapsInsteadOfOverflowing", {INT_MAX, INT_MIN}, {1, -1}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MIN + 1},
                                 {INT_MAX, INT_MIN}, {INT_MAX, INT_MIN}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Int2Test, ConstantsAndUnaryOperations) {
    EXPECT_EQ(Int2::zero, Int2(0, 0));
    EXPECT_EQ(Int2::right, Int2(1, 0));
    EXPECT_EQ(Int2::up, Int2(0, 1));
    EXPECT_EQ(Int2::one, Int2(1, 1));
    EXPECT_EQ(-Int2(3, -4), Int2(-3, 4));
    EXPECT_EQ(Int2(-3, 4).Abs(), Int2(3, 4));
    // INT_MIN has no positive counterpart in int, so Abs leaves it negative; callers cannot assume
    // a result of zero or more.
    EXPECT_EQ(Int2(INT_MIN, 0).Abs(), Int2(INT_MIN, 0));
    EXPECT_EQ(Int2(3, -4) * 3, Int2(9, -12));
    EXPECT_EQ(2 * Int2(3, -4), Int2(6, -8));
    // The product of both components, 3 * 4, as for the number of cells in a grid of that size.
    EXPECT_EQ(Int2(3, 4).GetAmount(), 12);
    EXPECT_NE(Int2(3, 4), Int2(4, 3));
    // Multiplying by a Vec2 stays in floating point: 3 * 0.5 is 1.5 and is not cut to 1.
    EXPECT_EQ(Int2(3, 4) * Engine::Vec2(0.5f, -2.0f), Engine::Vec2(1.5f, -8.0f));
    // These initialisations compile only because the conversions are implicit; the Vec3 gets z =
    // 0.
    const Engine::Vec2 v2 = Int2(3, -4);
    const Engine::Vec3 v3 = Int2(3, -4);
    EXPECT_EQ(v2, Engine::Vec2(3, -4));
    EXPECT_EQ(v3, Engine::Vec3(3, -4, 0));
}

struct BoundsCase {
    Int2 point;
    Int2 bounds;
    bool inside;
};

class Int2BoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(Int2BoundsTest, LowerEndsInclusiveUpperEndsExclusive) {
    EXPECT_EQ(GetParam().point.CheckIfInBounds(GetParam().bounds), GetParam().inside);
}

// The point (3, 4) fits bounds (4, 5) but not (4, 4), as y must be less than 4. Bounds of (0, 0)
// contain nothing, not even the origin.
INSTANTIATE_TEST_SUITE_P(Cases, Int2BoundsTest,
                         ::testing::Values(BoundsCase{{3, 4}, {4, 5}, true}, BoundsCase{{3, 4}, {4, 4}, false},
                                           BoundsCase{{0, 0}, {1, 1}, true}, BoundsCase{{-1, 0}, {4, 4}, false},
                                           BoundsCase{{0, -1}, {4, 4}, false}, BoundsCase{{0, 0}, {0, 0}, false}));

TEST(Int2Test, BoundsOfTwoDimensionalArrays) {
    int grid[2][3] = {};
    EXPECT_TRUE(Int2(1, 2).CheckIfInBounds(grid));
    EXPECT_FALSE(Int2(2, 0).CheckIfInBounds(grid));
    EXPECT_FALSE(Int2(0, 3).CheckIfInBounds(grid));
    std::array<std::array<int, 3>, 2> fixed{};
    EXPECT_TRUE(Int2(1, 2).CheckIfInBounds(fixed));
    EXPECT_FALSE(Int2(1, -1).CheckIfInBounds(fixed));
    // Rows of different lengths: the row that would be indexed decides.
    std::vector<std::vector<int>> jagged{{1, 2, 3}, {4}};
    EXPECT_TRUE(Int2(0, 2).CheckIfInBounds(jagged));
    // Column 2 exists in row 0 but not in row 1, which has one element.
    EXPECT_FALSE(Int2(1, 2).CheckIfInBounds(jagged));
    EXPECT_FALSE(Int2(2, 0).CheckIfInBounds(jagged));
    // Row 0 must not be touched here, since the outer vector is empty.
    EXPECT_FALSE(Int2(0, 0).CheckIfInBounds(std::vector<std::vector<int>>{}));
}

TEST(Int2Test, TextForms) {
    // This form carries rich-text tags for display; the raw form has the same numbers and
    // separator without them.
    EXPECT_EQ(Int2(3, -4).ToString(), "(<color=red><b>3</b></color>:<color=#00db03><b>-4</b></color>)");
    EXPECT_EQ(Int2(3, -4).ToStringRaw(), "(3:-4)");
}

class Int2RandomTest : public Testing::EngineTest {};

TEST_F(Int2RandomTest, RandomStaysBelowEachComponentAndReachesEveryCell) {
    bool seen[3][2] = {};
    // With six cells, the chance of 400 draws missing a given one is (5/6)^400, practically zero.
    for (int i = 0; i < 400; ++i) {
        Int2 r = Int2(3, 2).GetRandom();
        // An assertion that stops the test, because the next line uses r as an array index.
        ASSERT_TRUE(r.CheckIfInBounds(Int2(3, 2))) << r.ToStringRaw();
        seen[r.x][r.y] = true;
    }
    for (auto& row : seen)
        for (bool s : row) EXPECT_TRUE(s);
    // A component of zero or less leaves no value below it to draw, and the result is 0 instead of
    // an error.
    EXPECT_EQ(Int2(0, -5).GetRandom(), Int2::zero);
}

TEST(Int2Test, IsASerializedRecordOfTwoIntegerFields) {
    const Engine::TypeDesc& desc = Engine::Describe<Int2>();
    ASSERT_EQ(desc.kind, Engine::ValueKind::Record);
    const Engine::RecordInfo& info = Engine::RecordInfoFor(typeid(Int2));
    EXPECT_TRUE(info.registered);
    EXPECT_EQ(info.fullName, "Trevalo.Utilities.Int2");
    // Stops the test before fields[0] and fields[1] are read if the count is wrong.
    ASSERT_EQ(info.fields.size(), 2u);
    Int2 v{0, 0};
    EXPECT_EQ(info.fields[0].name, "x");
    EXPECT_EQ(info.fields[1].name, "y");
    // access() turns the object's address into the field's address, and setInt() writes through
    // it. Reading v afterwards shows that each field name leads to its own component.
    info.fields[0].type->setInt(info.fields[0].access(&v), 7);
    info.fields[1].type->setInt(info.fields[1].access(&v), -2);
    EXPECT_EQ(v, Int2(7, -2));
}

}  // namespace
