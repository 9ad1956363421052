// Signals: synchronous delivery in subscription order and well-defined re-entrancy.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/reactive/signal.h"

using namespace Engine;

namespace {

// Fire and Execute behave the same here: each runs all handlers, oldest first, before it returns.
// That is why the log can be checked directly after the calls.
TEST(SignalTest, FiresSubscribersInSubscriptionOrderBeforeReturning) {
    Signal<int> s;
    std::vector<std::string> log;
    auto a = s.Subscribe([&](int v) { log.push_back("a" + std::to_string(v)); });
    auto b = s.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    s.Fire(1);
    s.Execute(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
}

TEST(SignalTest, LeavingKeepsTheOthersInOrderAndReleasesTheHandlerAtOnce) {
    // Enough leave, in a scattered order, that the list is squeezed on the way.
    Signal<> s;
    std::string log;
    // Each handler captures a copy of this pointer, so its use count tells how many handlers are
    // still alive.
    auto held = std::make_shared<int>(0);
    std::vector<Disposable> tokens;
    for (int i = 0; i < 10; ++i) tokens.push_back(s.Subscribe([&log, i, held] { log += std::to_string(i); }));
    // Ten handlers plus the local variable make 11.
    EXPECT_EQ(held.use_count(), 11);
    // The scattered order removes entries from the front, middle and back. After each removal the
    // remaining digits must still appear in ascending order, with no gap called and none called
    // twice.
    for (int i : {3, 0, 7, 8, 1, 5}) {
        tokens[i].Dispose();
        s.Fire();
        log += ' ';
    }
    EXPECT_EQ(log, "012456789 12456789 1245689 124569 24569 2469 ");
    // Ten handlers minus six leaves four. The disposed tokens are still in the vector, so the
    // count and the release of handlers do not depend on tokens being destroyed.
    EXPECT_EQ(s.SubscriberCount(), 4u);
    EXPECT_EQ(held.use_count(), 5);  // the six handlers that left hold nothing any more
    // A newcomer goes to the end of the order, not into a place freed by one that left.
    tokens.push_back(s.Subscribe([&log] { log += 'n'; }));
    log.clear();
    s.Fire();
    EXPECT_EQ(log, "2469n");
}

TEST(SignalTest, ValuelessSignalTakesHandlersWithoutArguments) {
    Signal<> s;
    int calls = 0;
    auto d = s.Subscribe([&] { ++calls; });
    s.Fire();
    s.Execute();
    EXPECT_EQ(calls, 2);
}

// The first firing logs only "outer" although "late" subscribes during it. The second logs both,
// which gives three entries in all.
TEST(SignalTest, ASubscriberAddedDuringFiringWaitsForTheNextFiring) {
    Signal<> s;
    std::vector<std::string> log;
    std::vector<Disposable> keep;
    keep.push_back(s.Subscribe([&] {
        log.push_back("outer");
        // The size check lets this happen once. Without it each firing would add another
        // subscriber and the expected log would not hold.
        if (keep.size() == 1) keep.push_back(s.Subscribe([&] { log.push_back("late"); }));
    }));
    s.Fire();
    EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
    s.Fire();
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "outer", "late"}));
}

TEST(SignalTest, DisposingDuringFiringStopsLaterCallsAtOnce) {
    Signal<> s;
    std::vector<std::string> log;
    // Declared before the first handler so that the handler can capture it by reference; it
    // receives its real token only later.
    Disposable second;
    auto first = s.Subscribe([&] {
        log.push_back("first");
        // The second handler is still ahead in this same firing and must be skipped. On the next
        // firing this disposes the token again, which has no further effect.
        second.Dispose();
    });
    second = s.Subscribe([&] { log.push_back("second"); });
    Disposable self;
    self = s.Subscribe([&] {
        log.push_back("self");
        self.Dispose();  // a handler may end its own subscription
    });
    s.Fire();
    s.Fire();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "self", "first"}));
    // Only the first handler remains, since one was disposed by it and the other ended itself.
    EXPECT_EQ(s.SubscriberCount(), 1u);
}

// Firing 2 from inside a handler runs completely, for both subscribers, before the outer firing
// continues. The second subscriber therefore logs 20 before 10, so a handler cannot assume values
// arrive in the order the firings began.
TEST(SignalTest, NestedFiringDeliversInsideTheOuterOne) {
    Signal<int> s;
    std::vector<int> log;
    auto a = s.Subscribe([&](int v) {
        log.push_back(v);
        if (v == 1) s.Fire(2);
    });
    auto b = s.Subscribe([&](int v) { log.push_back(10 * v); });
    s.Fire(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 20, 10}));
}

// A token may outlive its signal. Disposing it then, even twice, must do nothing, so owners need
// not care which of the two is destroyed first.
TEST(SignalTest, TokensStaySafeAfterTheSignalIsGone) {
    Disposable d;
    {
        Signal<int> s;
        d = s.Subscribe([](int) {});
    }
    d.Dispose();
    d.Dispose();
    SUCCEED();  // no crash, nothing to deliver to
}

// The exception passes through Fire to its caller, and the handler that threw stays subscribed: it
// runs again on the second firing and brings the count to 2.
TEST(SignalTest, ExceptionsFromASubscriberReachTheFiringCallAndLeaveTheSignalUsable) {
    Signal<> s;
    int calls = 0;
    auto a = s.Subscribe([&] {
        ++calls;
        if (calls == 1) throw InvalidOperationError("boom");
    });
    EXPECT_THROW(s.Fire(), InvalidOperationError);
    s.Fire();
    EXPECT_EQ(calls, 2);
}

TEST(SignalTest, ACopyIsANewSignalWithoutSubscribers) {
    Signal<> a;
    int calls = 0;
    auto d = a.Subscribe([&] { ++calls; });
    // Copying an object that has a signal as a member therefore does not carry its listeners over
    // to the copy.
    Signal<> b = a;
    b.Fire();
    EXPECT_EQ(calls, 0);
    // Clear drops all subscribers at once, although the token d is still held.
    a.Clear();
    a.Fire();
    EXPECT_EQ(calls, 0);
}

}  // namespace
