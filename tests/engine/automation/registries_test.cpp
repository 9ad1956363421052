// The named value and action registries, and the number format of console answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/actions.h"
#include "engine/automation/values.h"
#include "engine/core/errors.h"
#include "tests/support/engine_test.h"

using namespace Engine;
using Engine::Automation::Actions;
using Engine::Automation::Values;

namespace {

TEST(FormatNumber, IsShortLocaleFreeAndRoundsToMicroseconds) {
    struct Case {
        double value;
        const char* text;
    };
    // Rounding is to six decimals with trailing zeros dropped: 1.0166666 gives 1.016667 and
    // 1.0000000298 gives plain 1. The tiny negative value rounds to zero and must lose its sign
    // too, so "0" and not "-0".
    for (const Case& c : {Case{0, "0"}, Case{2, "2"}, Case{0.5, "0.5"}, Case{1.0000000298, "1"}, Case{1.0166666, "1.016667"},
                          Case{-0.0000001, "0"}, Case{-2.25, "-2.25"}, Case{123456789.5, "123456789.5"}}) {
        EXPECT_EQ(Automation::FormatNumber(c.value), c.text) << c.value;
    }
}

TEST(ParseNumber, AcceptsPlainFiniteDecimalsOnly) {
    EXPECT_EQ(Automation::ParseNumber("-1.5", "X"), -1.5);
    EXPECT_EQ(Automation::ParseNumber("2e3", "X"), 2000);
    // The whole text has to be a number: "1.2.3" and "3 " start well but leave characters over,
    // and 1e999 has the right form but is too large for a double.
    for (const char* bad : {"", "1.2.3", "inf", "nan", "0x10", "1e999", "3 ", "+"}) EXPECT_THROW(Automation::ParseNumber(bad, "X"), ParseError) << bad;
}

class RegistriesTest : public Testing::EngineTest {};

TEST_F(RegistriesTest, ValuesAddReadAndRemove) {
    auto& values = runtime.Service<Values>();
    // The names present before the test adds any, in alphabetical order. The comparison is exact,
    // so another built-in value has to be listed here as well.
    EXPECT_EQ(values.Names(), (std::vector<std::string>{"frame", "screen", "time.game", "time.real", "time.scale"}));
    Frames(3);
    EXPECT_EQ(values.Get("frame"), "3");
    values.Add("kills", [] { return std::string("12"); });
    EXPECT_EQ(values.Get("kills"), "12");
    // A taken name is refused, not replaced; Remove has to come first.
    EXPECT_THROW(values.Add("kills", [] { return std::string(); }), DuplicateKeyError);
    values.Remove("kills");
    values.Remove("kills");  // absent: nothing
    EXPECT_FALSE(values.Has("kills"));
    EXPECT_THROW(values.Get("kills"), KeyNotFoundError);
    for (const char* bad : {"", "two words", "tab\tname"}) EXPECT_THROW(values.Add(bad, [] { return std::string(); }), ArgumentOutOfRangeError) << bad;
    EXPECT_THROW(values.Add("empty", nullptr), ArgumentNullError);
}

TEST_F(RegistriesTest, ActionsRunWithTheirArgumentsAndReportUnknownNames) {
    auto& actions = runtime.Service<Actions>();
    EXPECT_EQ(actions.Run("time.scale", {"2"}), "2");
    // Run both answers with the new scale and applies it to the clock.
    EXPECT_EQ(Time::TimeScale(), 2.0f);
    EXPECT_THROW(actions.Run("time.scale", {}), ParseError);
    EXPECT_THROW(actions.Run("time.scale", {"1", "2"}), ParseError);
    // Answering with the last argument shows that both arrive, and in order.
    actions.Add("echo", [](const std::vector<std::string>& a) { return a.empty() ? std::string() : a.back(); });
    EXPECT_EQ(actions.Run("echo", {"x", "y"}), "y");
    EXPECT_THROW(actions.Add("echo", [](const std::vector<std::string>&) { return std::string(); }), DuplicateKeyError);
    EXPECT_THROW(actions.Add("bad name", [](const std::vector<std::string>&) { return std::string(); }), ArgumentOutOfRangeError);
    EXPECT_THROW(actions.Add("none", nullptr), ArgumentNullError);
    // Caught by hand because the message matters too: it lists the known actions in alphabetical
    // order. "echo" is among them, so this has to run before the Remove below.
    try {
        actions.Run("fly", {});
        ADD_FAILURE() << "no error";
    } catch (const KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "unknown action 'fly' (known: echo, time.scale)");
    }
    actions.Remove("echo");
    EXPECT_FALSE(actions.Has("echo"));
}

}  // namespace
