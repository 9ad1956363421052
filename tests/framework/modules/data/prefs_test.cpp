// Stored settings: the strict boolean encoding, toggling, and colours as "#RRGGBBAA" texts.
#include <gtest/gtest.h>

#include "engine/storage/key_value_store.h"
#include "framework/modules/data/prefs.h"
#include "tests/support/engine_test.h"

using Engine::Color;
using Engine::KeyValueStore;

namespace {

class PrefsTest : public Testing::EngineTest {
  protected:
    KeyValueStore& Store() { return KeyValueStore::Current(); }
};

TEST_F(PrefsTest, ToggleOnAnAbsentKeyYieldsTheDefaultThenFlips) {
    // For an absent key the default is stored and returned as it is, not inverted. Only the next
    // call flips it, so the results here run true, false, true.
    EXPECT_TRUE(Prefs::ToggleBool("Music", true));
    EXPECT_EQ(Store().GetInt("Music"), 1);
    EXPECT_FALSE(Prefs::ToggleBool("Music", true));
    EXPECT_EQ(Store().GetInt("Music"), 0);
    EXPECT_TRUE(Prefs::ToggleBool("Music", true));

    // The same with a default of false: the first call yields false and the second true.
    EXPECT_FALSE(Prefs::ToggleBool("Hints", false));
    EXPECT_EQ(Store().GetInt("Hints"), 0);
    EXPECT_TRUE(Prefs::ToggleBool("Hints", false));
}

TEST_F(PrefsTest, ToggleOfAnyIntegerOtherThanOneYieldsTrue) {
    Store().SetInt("Odd", 5);
    // Only 1 reads as true, so 5 counts as false and flips to true. The flip also replaces the odd
    // number with a proper 1.
    EXPECT_TRUE(Prefs::ToggleBool("Odd", false));
    EXPECT_EQ(Store().GetInt("Odd"), 1);
}

struct BoolCase {
    int stored;
    bool read;
};

// Combines the fixture, which supplies the store, with a parameter, so that each row runs as a
// test of its own.
class PrefsBoolTest : public PrefsTest, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(PrefsBoolTest, OnlyExactlyOneReadsTrue) {
    Store().SetInt("flag", GetParam().stored);
    // The default is true, so the rows that expect false show that a stored value wins over the
    // default. Note that 5 and -1 read as false here, while StoredValues reads them as true.
    EXPECT_EQ(Prefs::GetBool("flag", true), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsBoolTest,
                         ::testing::Values(BoolCase{1, true}, BoolCase{0, false}, BoolCase{5, false},
                                           BoolCase{-1, false}));

TEST_F(PrefsTest, IntsAndBoolsRoundTrip) {
    // Nothing has been stored yet, so these three reads give back the defaults.
    EXPECT_EQ(Prefs::GetInt("n", -3), -3);
    EXPECT_TRUE(Prefs::GetBool("b", true));
    EXPECT_FALSE(Prefs::GetBool("b", false));
    Prefs::SetInt("n", 12);
    Prefs::SetBool("b", true);
    EXPECT_EQ(Prefs::GetInt("n", -3), 12);
    EXPECT_EQ(Store().GetInt("b"), 1);
    EXPECT_TRUE(Prefs::GetBool("b", false));
}

struct ColorCase {
    const char* name;
    Color colour;
    const char* stored;
};

class PrefsColorTest : public PrefsTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(PrefsColorTest, StoresEightUpperCaseDigits) {
    Prefs::SetColor("c", GetParam().colour);
    EXPECT_EQ(Store().GetString("c"), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsColorTest,
                         ::testing::Values(ColorCase{"OpaqueRed", {1, 0, 0, 1}, "#FF0000FF"},
                                           ColorCase{
                                               "HalfTransparentTeal", {0, 0.5f, 0.5f, 0.5f}, "#00808080"},
                                           ColorCase{"ClampsOutOfRange", {2, -1, 0.2f, 0}, "#FF003300"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ParseCase {
    const char* name;
    const char* stored;
    Color read;
};

class PrefsColorParseTest : public PrefsTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(PrefsColorParseTest, ReadsHtmlColourTexts) {
    Store().SetString("c", GetParam().stored);
    // White as the default differs from the transparent black expected for unreadable texts, so
    // those rows show that a present but malformed text does not fall back to the default.
    const Color c = Prefs::GetColor("c", Color::White());
    EXPECT_FLOAT_EQ(c.r, GetParam().read.r);
    EXPECT_FLOAT_EQ(c.g, GetParam().read.g);
    EXPECT_FLOAT_EQ(c.b, GetParam().read.b);
    EXPECT_FLOAT_EQ(c.a, GetParam().read.a);
}

// Short forms double each digit: the 8 in #F008 means 88, which is 136 of 255. Forms without an
// alpha are opaque, and digits are accepted in either case. Five digits match no form.
INSTANTIATE_TEST_SUITE_P(Cases, PrefsColorParseTest,
                         ::testing::Values(ParseCase{"EightDigits", "#FF000080", {1, 0, 0, 128 / 255.0f}},
                                           ParseCase{"SixDigits", "#00ff00", {0, 1, 0, 1}},
                                           ParseCase{"ThreeDigits", "#00F", {0, 0, 1, 1}},
                                           ParseCase{"FourDigits", "#F008", {1, 0, 0, 136 / 255.0f}},
                                           ParseCase{"Name", "magenta", {1, 0, 1, 1}},
                                           ParseCase{"GarbageIsTransparentBlack", "#12345", {0, 0, 0, 0}},
                                           ParseCase{"EmptyIsTransparentBlack", "", {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, AnAbsentColourReadsAsTheDefaultThroughItsText) {
    // The default passes through the eight-bit text form as well: 0.5 becomes 128 / 255 and 0.25,
    // which is 63.75 of 255, becomes 64 / 255. Callers therefore may not get back exactly what
    // they passed in.
    const Color c = Prefs::GetColor("c", {0.5f, 0.25f, 1, 1});
    EXPECT_FLOAT_EQ(c.r, 128 / 255.0f);  // quantised to eight bits like a stored colour
    EXPECT_FLOAT_EQ(c.g, 64 / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 1);
    // Reading with a default leaves the store as it was, unlike toggling, which writes.
    EXPECT_FALSE(Store().HasKey("c"));
}

}  // namespace
