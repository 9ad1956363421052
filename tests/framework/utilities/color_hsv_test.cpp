// ColorHSV: conversions to and from RGB colours, both ways and through the implicit conversions.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/utilities/color_hsv.h"

using Engine::Color;

namespace {

// Checks the ColorHSV conversions with two parameterised tables, one for each direction, and two
// plain tests for results that a table row cannot express. A row holds the input, the expected
// colour and a name, and the lambda at the end of the table turns that name into the test's
// suffix, so names must be unique within a table and made of letters and digits. Rows that give
// three HSV numbers rely on alpha defaulting to 1.
struct HsvCase {
    const char* name;
    ColorHSV hsv;
    Color rgb;
};

class HsvToRgbTest : public ::testing::TestWithParam<HsvCase> {};

TEST_P(HsvToRgbTest, Converts) {
    const Color c = ColorHSV::HSVtoRGB(GetParam().hsv);
    EXPECT_FLOAT_EQ(c.r, GetParam().rgb.r);
    EXPECT_FLOAT_EQ(c.g, GetParam().rgb.g);
    EXPECT_FLOAT_EQ(c.b, GetParam().rgb.b);
    EXPECT_FLOAT_EQ(c.a, GetParam().rgb.a);
}

// A general hue, traced: 90 / 60 = 1.5 lies halfway through the second sector. With s = v = 0.5,
// green is the maximum 0.5, blue the minimum 0.5 * (1 - 0.5) = 0.25, and red has fallen halfway
// between them to 0.375.
INSTANTIATE_TEST_SUITE_P(
    Cases, HsvToRgbTest,
    ::testing::Values(HsvCase{"Red", {0, 1, 1}, {1, 0, 0, 1}}, HsvCase{"Yellow", {60, 1, 1}, {1, 1, 0, 1}},
                      HsvCase{"Green", {120, 1, 1}, {0, 1, 0, 1}}, HsvCase{"Cyan", {180, 1, 1}, {0, 1, 1, 1}},
                      HsvCase{"Blue", {240, 1, 1}, {0, 0, 1, 1}}, HsvCase{"Magenta", {300, 1, 1}, {1, 0, 1, 1}},
                      HsvCase{"Orange", {30, 1, 1, 0.5f}, {1, 0.5f, 0, 0.5f}},
                      HsvCase{"GreySkipsTheHue", {200, 0, 0.25f}, {0.25f, 0.25f, 0.25f, 1}},
                      HsvCase{"HalfSaturatedHalfValue", {90, 0.5f, 0.5f}, {0.375f, 0.5f, 0.25f, 1}},
                      // Hues are not wrapped: 360 and beyond, and negative ones, read as the last sector.
                      HsvCase{"Hue360", {360, 1, 1}, {1, 0, 1, 1}}, HsvCase{"Hue390", {390, 1, 1}, {1, 0, 0.5f, 1}},
                      HsvCase{"NegativeHue", {-30, 1, 1}, {1, 0, 0.5f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RgbCase {
    const char* name;
    Color rgb;
    ColorHSV hsv;
};

class RgbToHsvTest : public ::testing::TestWithParam<RgbCase> {};

// Hue is compared as a number, so a NaN hue would fail here even if it were expected; greys above
// black therefore have their own test.
TEST_P(RgbToHsvTest, Converts) {
    const ColorHSV c = ColorHSV::RGBtoHSV(GetParam().rgb);
    EXPECT_FLOAT_EQ(c.h, GetParam().hsv.h);
    EXPECT_FLOAT_EQ(c.s, GetParam().hsv.s);
    EXPECT_FLOAT_EQ(c.v, GetParam().hsv.v);
    EXPECT_FLOAT_EQ(c.a, GetParam().hsv.a);
}

// With red as maximum, {1, 0, 0.5} gives 60 * (0 - 0.5) / 1 = -30, which is moved up by 360 to
// 330. Black reports hue -1 with saturation 0.
INSTANTIATE_TEST_SUITE_P(Cases, RgbToHsvTest,
                         ::testing::Values(RgbCase{"Blue", {0, 0, 1, 1}, {240, 1, 1}}, RgbCase{"Red", {1, 0, 0, 1}, {0, 1, 1}},
                                           RgbCase{"Green", {0, 1, 0, 0.25f}, {120, 1, 1, 0.25f}},
                                           RgbCase{"Magenta", {1, 0, 1, 1}, {300, 1, 1}},
                                           RgbCase{"RedMaxNegativeHueWraps", {1, 0, 0.5f, 1}, {330, 1, 1}},
                                           RgbCase{"Black", {0, 0, 0, 1}, {-1, 0, 0}},
                                           RgbCase{"DarkOlive", {0.5f, 0.5f, 0.25f, 1}, {60, 0.5f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColorHsvTest, GreyAboveBlackHasNoHue) {
    const ColorHSV grey = ColorHSV::RGBtoHSV({0.5f, 0.5f, 0.5f, 1});
    // NaN compares unequal to itself, so isnan is needed here.
    EXPECT_TRUE(std::isnan(grey.h));
    EXPECT_FLOAT_EQ(grey.s, 0);
    EXPECT_FLOAT_EQ(grey.v, 0.5f);
}

TEST(ColorHsvTest, ImplicitConversionsRoundTrip) {
    // Copy-initialisation compiles only if the conversion is implicit, here and on the way back.
    const ColorHSV fromRgb = Color{0.2f, 0.4f, 0.8f, 0.6f};
    const Color back = fromRgb;
    // The way through hue 220 and saturation 0.75 rounds, hence a tolerance; alpha takes no part
    // in that arithmetic.
    EXPECT_NEAR(back.r, 0.2f, 1e-6f);
    EXPECT_NEAR(back.g, 0.4f, 1e-6f);
    EXPECT_NEAR(back.b, 0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(back.a, 0.6f);
    EXPECT_FLOAT_EQ(ColorHSV(10, 0.5f, 0.5f).a, 1.0f);
}

}  // namespace
