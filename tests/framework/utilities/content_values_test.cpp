// The serialized value types read and written as content JSON.
#include <gtest/gtest.h>

#include "engine/assets/json_text.h"
#include "framework/utilities/animation_curve.h"
#include "framework/utilities/int2.h"

using namespace Trevalo::Utilities;

namespace {

// Reads Int2 and AnimationCurve from JSON text and compares the results with values built or
// evaluated in code.
TEST(ContentValuesTest, Int2ReadsAndWritesItsTwoFields) {
    EXPECT_EQ(Engine::FromJsonText<Int2>(R"({"x": 2, "y": 5})"), Int2(2, 5));
    EXPECT_EQ(Engine::FromJsonText<Int2>(Engine::ToJsonText(Int2(-3, 7))), Int2(-3, 7));
    // A value of the wrong type and an unknown field name both raise ParseError.
    EXPECT_THROW(Engine::FromJsonText<Int2>(R"({"x": "two"})"), Engine::ParseError);
    EXPECT_THROW(Engine::FromJsonText<Int2>(R"({"z": 1})"), Engine::ParseError);
}

TEST(ContentValuesTest, CurveReadsItsKeys) {
    const auto curve = Engine::FromJsonText<AnimationCurve>(R"({"keys": [{"time": 0, "value": 1}, {"time": 2, "value": 0}]})");
    ASSERT_EQ(curve.keys.size(), 2u);
    // Time 1 is halfway between the keys (0, 1) and (2, 0), which gives 0.5.
    EXPECT_EQ(curve.Evaluate(1), 0.5f);
}

}  // namespace
