// Loop-driven streams (every frame, timer, interval), delay-each, and awaiting a stream's first value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/awaitables.h"
#include "engine/reactive/await.h"
#include "engine/reactive/reactive_value.h"
#include "engine/reactive/signal.h"
#include "engine/reactive/streams.h"
#include "engine/reactive/subscription_bag.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

class StreamsTest : public Testing::EngineTest {};

// Each tick carries the frame number, and the two frames after Dispose add nothing.
TEST_F(StreamsTest, EveryFrameTicksOncePerFrameUntilDisposed) {
    std::vector<std::int64_t> ticks;
    Disposable d = EveryFrame().Subscribe([&](std::int64_t f) { ticks.push_back(f); });
    Frames(3);
    d.Dispose();
    Frames(2);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(StreamsTest, TimerFiresOnceAfterItsTimeThenCompletes) {
    struct Case {
        float timeScale;
        bool realtime;
        std::int64_t expectedFrame;
    };
    // At 1/60 s per frame half a second is 30 frames, or 15 when game time runs at double speed.
    // With a time scale of 0 the game-time timer does not fire, marked by -1, while the real-time
    // one still fires at 30.
    const Case cases[] = {{1, false, 30}, {2, false, 15}, {0, false, -1}, {0, true, 30}};
    for (const auto& c : cases) {
        Time::SetTimeScale(c.timeScale);
        // The frame counter goes on across the cases, so the firing frame is measured from the
        // start of its own case.
        const std::int64_t start = Time::FrameCount();
        std::int64_t firedAt = -1;
        bool completed = false;
        Disposable d = Timer(0.5f, c.realtime).Subscribe([&] { firedAt = Time::FrameCount() - start; }, [&] { completed = true; });
        Frames(60);
        // Ends the timer that has not fired in the paused case; its handlers refer to variables
        // that go away with this pass of the loop.
        d.Dispose();
        EXPECT_EQ(firedAt, c.expectedFrame) << "scale " << c.timeScale << (c.realtime ? " real" : " game");
        EXPECT_EQ(completed, c.expectedFrame >= 0);
    }
}

TEST_F(StreamsTest, IntervalCountsEveryPeriodWithoutDrift) {
    std::vector<std::pair<std::int64_t, std::int64_t>> seen;  // (index, frame)
    Disposable d = Interval(0.25f).Subscribe([&](std::int64_t i) { seen.emplace_back(i, Time::FrameCount()); });
    Frames(60);
    d.Dispose();
    // A period of 0.25 s is 15 frames, and the index counts from 0. Each tick must land on an
    // exact multiple of 15, so an error added on every period would show up here.
    EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 15}, {1, 30}, {2, 45}, {3, 60}}));
    // A period of 0 and a negative delay are rejected when the stream is created, with no
    // subscriber needed.
    EXPECT_THROW(Interval(0), ArgumentOutOfRangeError);
    EXPECT_THROW(Timer(-1), ArgumentOutOfRangeError);
}

TEST_F(StreamsTest, ClearingTheBagStopsAPendingTimer) {
    // The shape of a delayed clear: the timer's own subscription lives in the bag it clears.
    SubscriptionBag bag;
    int cleared = 0;
    Timer(1).Subscribe([&] {
        ++cleared;
        bag.Clear();
    }).AddTo(bag);
    Seconds(0.5f);
    // Clears the bag halfway through the delay. The next full second takes the clock past the
    // timer's due time and proves that it was stopped.
    bag.Clear();
    Seconds(1);
    EXPECT_EQ(cleared, 0);
    Timer(1).Subscribe([&] {
        ++cleared;
        // The handler clears the bag that holds its own subscription, so that subscription is
        // ended while its handler is still running. This must neither crash nor run the handler
        // twice.
        bag.Clear();
    }).AddTo(bag);
    Seconds(1);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(bag.Count(), 0u);
}

// Each value has its own delay: 1 is fired at frame 0 and arrives at 30, 2 is fired at frame 10
// and arrives at 40, keeping their distance.
TEST_F(StreamsTest, DelayEachDeliversEveryValueAgainLater) {
    Signal<int> s;
    std::vector<std::pair<int, std::int64_t>> seen;  // (value, frame)
    Disposable d = s.DelayEach(0.5f).Subscribe([&](int v) { seen.emplace_back(v, Time::FrameCount()); });
    s.Fire(1);
    Frames(10);
    s.Fire(2);
    Frames(60);
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::int64_t>>{{1, 30}, {2, 40}}));
    s.Fire(3);
    // Value 3 is fired at frame 70 and due at 100, so disposing at frame 80 catches it while it is
    // still pending.
    Frames(10);
    d.Dispose();  // pending deliveries end with the subscription
    Frames(60);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(StreamsTest, EveryFrameDelayedActsOnOldValues) {
    // A per-frame check delayed by a fixed time sees each tick half a second later.
    ReactiveValue<int> position = 0;
    std::vector<int> lagging;
    // Select stands before the delay, so the position is read on the tick itself and only then
    // held back. Reading it after the delay would give the current position and a lag of 0.
    Disposable d = EveryFrame().Select([&](const std::int64_t&) { return position.Value(); }).DelayEach(0.5f).Subscribe([&](int p) {
        lagging.push_back(position.Value() - p);
    });
    // Position i is sampled in pass i and delivered in pass i + 30, so 40 passes are enough for
    // the first deliveries: 0 arrives when the position is 30.
    for (int i = 0; i < 40; ++i) {
        position = i;
        Frames(1);
    }
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(lagging.empty());
    for (int lag : lagging) EXPECT_EQ(lag, 30);  // 0.5 s at 60 frames per second
}

// ---- awaiting a stream

struct Manager {
    // The virtual destructor makes the type polymorphic, which typeid needs to report the real
    // class behind a Manager pointer.
    virtual ~Manager() = default;
};
struct WorldManager : Manager {};
struct DataManager : Manager {};

TEST_F(StreamsTest, AwaitsTheFirstMatchingValueOfAReactiveValue) {
    DataManager data;
    WorldManager world;
    ReactiveValue<Manager*> registered;
    Manager* got = nullptr;
    // The coroutine reaches its captures through this lambda object, so the lambda must stay alive
    // until the task has finished.
    auto resolve = [&]() -> Task<> {
        // The null check comes first because the value starts as null, and typeid on a
        // dereferenced null pointer throws.
        got = co_await FirstValue(registered, [](Manager* m) { return m && typeid(*m) == typeid(WorldManager); });
    };
    Task<> t = resolve();
    registered = &data;
    // A DataManager is a change but not a match, so the task goes on waiting.
    EXPECT_FALSE(t.IsCompleted());
    registered = &world;  // the task resumes inside this assignment
    EXPECT_TRUE(t.IsSucceeded());
    EXPECT_EQ(got, &world);
    // The await gives up its subscription once it has its value.
    EXPECT_EQ(registered.SubscriberCount(), 0u);

    got = nullptr;
    Task<> again = resolve();  // the current value already matches: no suspension
    EXPECT_TRUE(again.IsSucceeded());
    EXPECT_EQ(got, &world);
}

TEST_F(StreamsTest, AStreamAwaitEndsByTimeOutWhileTheGameIsPaused) {
    ReactiveValue<Manager*> registered;
    std::string outcome;
    auto resolve = [&]() -> Task<> {
        CancellationSource timeout;
        // The limit counts real time, since a limit in game time would not run out while the time
        // scale is 0. Thirty seconds at 60 frames per second make 1800 frames.
        timeout.CancelAfterRealtime(30);
        // With NoThrow a cancelled wait yields an empty optional instead of an exception, which
        // keeps a time-out apart from a value that was found.
        std::optional<Manager*> m = co_await FirstValue(registered, [](Manager* m) { return m != nullptr; }, timeout.Token()).NoThrow();
        outcome = m ? "found" : "timed out at frame " + std::to_string(Time::FrameCount());
    };
    Time::SetTimeScale(0);
    resolve().Forget();
    Frames(1800);
    EXPECT_EQ(outcome, "timed out at frame 1800");
    // A cancelled wait must also leave the source, not only one that got its value.
    EXPECT_EQ(registered.SubscriberCount(), 0u);
}

// Each body awaits one value and ends, so "b" finds nobody waiting. The third body starts after
// both firings and waits until Cancel, which resumes it with the exception before returning: the
// log is checked without running a frame.
TEST_F(StreamsTest, AwaitingASignalThrowsWhenCancelled) {
    Signal<std::string> s;
    CancellationSource cts;
    std::vector<std::string> log;
    auto body = [&]() -> Task<> {
        try {
            log.push_back(co_await FirstValue(s, cts.Token()));
        } catch (const OperationCanceledError&) {
            log.push_back("cancelled");
        }
    };
    body().Forget();
    body().Forget();
    s.Fire("a");  // both waiters take the same value, in subscription order
    s.Fire("b");
    body().Forget();
    cts.Cancel();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "cancelled"}));
    EXPECT_EQ(s.SubscriberCount(), 0u);
}

}  // namespace
