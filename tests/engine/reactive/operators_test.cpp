// Stream operators: first, first-where, where, skip, select, throttle-first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reactive/reactive_value.h"
#include "engine/reactive/signal.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

// Traces 0 to 7 through the chain: the filter leaves 0, 2, 4, 6, the skip drops 0, and the rest
// become text. Skip counts only values that got through the filter, so swapping the first two
// operators would change the result.
TEST(OperatorsTest, WhereSkipAndSelectCompose) {
    Signal<int> s;
    std::vector<std::string> seen;
    auto d = s.Where([](const int& v) { return v % 2 == 0; })
                 .Skip(1)
                 .Select([](const int& v) { return "#" + std::to_string(v); })
                 .Subscribe([&](const std::string& v) { seen.push_back(v); });
    for (int i = 0; i < 8; ++i) s.Fire(i);
    EXPECT_EQ(seen, (std::vector<std::string>{"#2", "#4", "#6"}));
    d.Dispose();
    s.Fire(8);
    EXPECT_EQ(seen.size(), 3u);
    // Disposing the token at the end of the chain must release the subscription at its source as
    // well.
    EXPECT_EQ(s.SubscriberCount(), 0u);
}

// The first value is delivered, then completion is reported and the source is left without a
// subscriber, all inside Fire(7). The token d is still held, so the release does not depend on
// disposing it.
TEST(OperatorsTest, FirstDeliversOnceCompletesAndReleasesTheSource) {
    Signal<int> s;
    std::vector<int> seen;
    bool completed = false;
    auto d = s.First().Subscribe([&](int v) { seen.push_back(v); }, [&] { completed = true; });
    s.Fire(7);
    s.Fire(8);
    EXPECT_EQ(seen, (std::vector<int>{7}));
    EXPECT_TRUE(completed);
    EXPECT_EQ(s.SubscriberCount(), 0u);
}

TEST(OperatorsTest, FirstWhereOnAReactiveValueTestsTheCurrentValueToo) {
    struct Case {
        int initial;
        std::vector<int> assigned;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {5, {1, 6}, {5}},     // the current value already matches: delivered inside Subscribe
        {1, {2, 6, 8}, {6}},  // the first matching change
        {1, {2, 3}, {}},      // never matches
    };
    for (const auto& c : cases) {
        ReactiveValue<int> v = c.initial;
        std::vector<int> seen;
        auto d = v.FirstWhere([](const int& x) { return x > 4; }).Subscribe([&](int x) { seen.push_back(x); });
        // Later matches must not be heard: in the first row 6 also passes the test, but 5 has
        // already ended the stream.
        for (int a : c.assigned) v = a;
        EXPECT_EQ(seen, c.expected) << "initial " << c.initial;
        // A stream that found no match is still waiting and so still subscribed; the source is
        // expected to be free only after a delivery.
        if (!c.expected.empty()) {
            EXPECT_EQ(v.SubscriberCount(), 0u);
        }
    }
}

// Disposing before the first value must remove the waiting subscription from the source, so the
// later Fire finds nobody.
TEST(OperatorsTest, DisposingFirstBeforeAValueArrivesEndsIt) {
    Signal<> s;
    int calls = 0;
    auto d = s.First().Subscribe([&] { ++calls; });
    d.Dispose();
    s.Fire();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(s.SubscriberCount(), 0u);
}

// The errors come from building the operator, before anyone subscribes, so a bad argument shows up
// where it was written.
TEST(OperatorsTest, BadArgumentsThrow) {
    Signal<int> s;
    EXPECT_THROW(s.Skip(-1), ArgumentOutOfRangeError);
    EXPECT_THROW(s.Where(nullptr), ArgumentNullError);
    EXPECT_THROW(s.FirstWhere(nullptr), ArgumentNullError);
    EXPECT_THROW(s.ThrottleFirst(-0.5f), ArgumentOutOfRangeError);
}

// Throttling reads the engine clock, so these tests need the fixture that can advance frames.
class ThrottleTest : public Testing::EngineTest {};

// A frame lasts 1/60 s, so a window of 0.5 s spans 30 frames. The click at frame 1 opens it, the
// one at 31 passes and opens the next, then 61; the following one would be 91, after the last
// click. Dropped clicks do not extend the window, or the steady clicking would let only the first
// through.
TEST_F(ThrottleTest, PassesOneClickThenDropsClicksInsideTheWindow) {
    Signal<> click;
    std::vector<std::int64_t> passedAtFrame;
    auto d = click.ThrottleFirst(0.5f).Subscribe([&] { passedAtFrame.push_back(Time::FrameCount()); });
    // A click every frame for 1.2 s of game time: passes at frames 1, 31, 61.
    for (int f = 1; f <= 72; ++f) {
        Frames(1);
        click.Fire();
    }
    EXPECT_EQ(passedAtFrame, (std::vector<std::int64_t>{1, 31, 61}));
}

TEST_F(ThrottleTest, GameTimeWindowFollowsTheTimeScaleAndRealTimeWindowDoesNot) {
    Signal<> click;
    int game = 0, real = 0;
    auto a = click.ThrottleFirst(0.5f).Subscribe([&] { ++game; });
    auto b = click.ThrottleFirst(0.5f, true).Subscribe([&] { ++real; });
    // Opens both windows at the same moment, so each counter stands at 1 before time is stopped.
    click.Fire();
    Time::SetTimeScale(0);
    Frames(60);  // one second of real time, no game time
    // The game-time window has not advanced and drops this click, while the real-time window of
    // half a second has run out.
    click.Fire();
    EXPECT_EQ(game, 1);
    EXPECT_EQ(real, 2);
}

}  // namespace
