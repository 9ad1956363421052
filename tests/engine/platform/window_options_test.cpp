/*
 * Checks the text parsers for window size and safe area, and the pacer that tells a caller how
 * long to wait before presenting a frame. The parser tests feed good text, then a table of bad
 * text that must throw ParseError. The pacer test is one sequence on a single object, so each
 * expected wait depends on the calls before it.
 */
#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/window_options.h"

namespace {

TEST(WindowOptions, ParsesSizesAndRejectsAnythingElse) {
    int w = 0, h = 0;
    Engine::ParseWindowSize("540x960", w, h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    Engine::ParseWindowSize("1920x1080", w, h);
    EXPECT_EQ(w, 1920);
    // Each entry breaks one rule: a missing part, a zero or negative size, a third part, a
    // fraction, letters, or a number that is too large.
    for (const char* bad : {"", "540", "540x", "x960", "0x960", "540x-1", "540x960x2", "5.5x960", "axb", "99999x10"})
        EXPECT_THROW(Engine::ParseWindowSize(bad, w, h), Engine::ParseError) << bad;
    try {
        Engine::ParseWindowSize("big", w, h);
    } catch (const Engine::ParseError& e) {
        // The message must quote the rejected text, so a user can see which value was wrong.
        EXPECT_NE(std::string(e.what()).find("'big'"), std::string::npos);
    }
}

TEST(WindowOptions, ParsesSafeAreasFromTheBottomLeft) {
    Engine::Rect r = Engine::ParseSafeArea("0,80,1080,2180");
    EXPECT_EQ(r, (Engine::Rect{0, 80, 1080, 2180}));
    EXPECT_EQ(Engine::ParseSafeArea("10.5, 20, 30, 40"), (Engine::Rect{10.5f, 20, 30, 40}));
    // Exactly four numbers are needed, and the last two are sizes, so 0 and -4 are refused there.
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "1,2,0,4", "1,2,3,-4", "a,b,c,d"})
        EXPECT_THROW(Engine::ParseSafeArea(bad), Engine::ParseError) << bad;
}

TEST(FramePacer, KeepsFramesOnAScheduleAndRestartsItWhenFarBehind) {
    Engine::FramePacer p;
    const double period = 1.0 / 60;
    struct Step {
        double now;
        double wait;
    };
    // First frame at once; a fast frame waits for its slot; a slightly late one catches up without
    // waiting; one more than a period late starts a new schedule.
    for (const Step& s : {Step{10.0, 0}, Step{10.005, period - 0.005}, Step{10.0 + 2 * period + 0.002, 0},
                          Step{10.0 + 2 * period + 0.004, period - 0.004}, Step{11.0, 0}, Step{11.0 + period / 2, period / 2}})
        EXPECT_NEAR(p.WaitBeforePresent(s.now, 60), s.wait, 1e-9) << s.now;
    // A rate of 0 means no pacing, so the wait is 0 whatever the schedule holds.
    EXPECT_EQ(p.WaitBeforePresent(12.0, 0), 0);
}

}  // namespace
