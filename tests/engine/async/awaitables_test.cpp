// When awaits resume (frame, stage, game and real time under different time scales) and how every
// awaitable reacts to cancellation.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/async/awaitables.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

// Steps the frame loop by hand and records in which frame, and in which order, suspended tasks
// continue. A task runs at once up to its first await that has to wait, and later goes on inside
// the fixture's Frames(n) or inside a source's Cancel. Each frame is 1/60 s of real time, and the
// time scale turns that into game time. The fixture's Frames hides the awaitable of the same name,
// which is why the latter is written Engine::Frames.
class AwaitablesTest : public Testing::EngineTest {
protected:
    /// Awaits make(token) in a task and returns the frame at which it resumed (-1: not within
    /// `maxFrames`; the await is then cancelled).
    template <class MakeAwait>
    std::int64_t FrameOfResume(MakeAwait make, int maxFrames) {
        std::int64_t at = -1;
        CancellationSource stop;  // a task that never resumed must not outlive this call's locals
        auto body = [&]() -> Task<> {
            // NoThrow gives false when the wait was cancelled, so the result stays -1 in that
            // case.
            if (co_await make(stop.Token()).NoThrow()) at = Time::FrameCount();
        };
        // The coroutine reaches its captures through the lambda object, so the lambda needs a name
        // and must live as long as the task; a temporary would be gone at the first resume.
        Task<> t = body();
        for (int i = 0; i < maxFrames && at < 0; ++i) Frames(1);
        stop.Cancel();
        return at;
    }
};

TEST_F(AwaitablesTest, DelaysResumeAtTheFrameTheirClockReachesTheDueTime) {
    struct Case {
        const char* name;
        float timeScale;
        bool realtime;
        std::int64_t expectedFrame;  // 60 frames per second
    };
    // One second is awaited each time. At scale 2 a frame adds 2/60 s of game time, so 30 frames
    // are enough; at 0.5 it takes 120. Scale 0 never gets there on the game clock, while the
    // real-time rows ignore the scale.
    const Case cases[] = {
        {"game time, scale 1", 1, false, 60},
        {"game time, scale 2", 2, false, 30},
        {"game time, scale 0.5", 0.5f, false, 120},
        {"game time, scale 0", 0, false, -1},
        {"real time, scale 0", 0, true, 60},
        {"real time, scale 2", 2, true, 60},
    };
    for (const auto& c : cases) {
        Time::SetTimeScale(c.timeScale);
        const std::int64_t start = Time::FrameCount();
        // The limit of 200 frames lies above the longest expected wait of 120, so -1 really means
        // that the delay did not come due.
        const std::int64_t at = FrameOfResume([&](CancellationToken k) { return c.realtime ? DelayRealtime(1, k) : Delay(1, k); }, 200);
        // The frame count runs on from case to case, so the result is taken relative to where this
        // case began.
        EXPECT_EQ(at < 0 ? -1 : at - start, c.expectedFrame) << c.name;
    }
}

TEST_F(AwaitablesTest, FrameAwaitsCountFramesWhateverTheTimeScale) {
    Time::SetTimeScale(0);
    EXPECT_EQ(FrameOfResume([](CancellationToken k) { return NextFrame(k); }, 5), 1);
    // The first await ended in frame 1, and three more frames lead to frame 4.
    EXPECT_EQ(FrameOfResume([](CancellationToken k) { return Engine::Frames(3, k); }, 10), 4);
    std::int64_t at = -1;
    auto zero = [&]() -> Task<> {
        co_await Engine::Frames(0);
        co_await Delay(0);
        at = Time::FrameCount();
    };
    zero().Forget();
    EXPECT_EQ(at, 4);  // both continue at once
}

TEST_F(AwaitablesTest, StagesResumeInTheirPhaseOfTheFrame) {
    std::vector<std::string> log;
    // The handler's entry marks a fixed point in the frame, which shows that "after" comes behind
    // the tweens and not merely behind the update.
    Loop().AddHandler(FramePhase::Tweens, [&] { log.push_back("tweens"); });
    auto waiter = [&](FrameStage stage, std::string name) -> Task<> {
        co_await NextFrame(stage);
        log.push_back(name);
    };
    // Queued in a different order from the one expected, so the log can match only if the stage
    // decides and not the order of the calls.
    waiter(FrameStage::AfterFrame, "after").Forget();
    waiter(FrameStage::Update, "update").Forget();
    waiter(FrameStage::PhysicsStep, "physics").Forget();
    Time::SetTimeScale(2);  // 1/30 s of game time: one physics step in this frame
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"physics", "update", "tweens", "after"}));
}

TEST_F(AwaitablesTest, AnAwaitQueuedDuringItsStageWaitsForTheNextFrame) {
    std::vector<std::int64_t> frames;
    auto loop = [&]() -> Task<> {
        for (int i = 0; i < 3; ++i) {
            // Each round queues itself again while the stage is running. If the stage kept going
            // until its queue was empty, all three rounds would land in frame 1.
            co_await Yield();
            frames.push_back(Time::FrameCount());
        }
    };
    loop().Forget();
    Frames(3);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(AwaitablesTest, WaitUntilChecksAtOnceThenEveryFrame) {
    int counter = 0;
    Loop().AddHandler(FramePhase::Update, [&] { ++counter; });
    // The counter reaches 3 in frame 3. Resuming in that same frame, not in frame 4, means the
    // condition is tested after the update handler has run.
    EXPECT_EQ(FrameOfResume([&](CancellationToken k) { return WaitUntil([&] { return counter >= 3; }, k); }, 10), 3);
    bool ranAtOnce = false;
    auto body = [&]() -> Task<> {
        co_await WaitUntil([] { return true; });
        co_await WaitWhile([] { return false; });
        ranAtOnce = true;
    };
    body().Forget();
    EXPECT_TRUE(ranAtOnce);
}

TEST_F(AwaitablesTest, AThrowingPredicateFailsTheAwaitingTask) {
    int calls = 0;
    auto body = [&]() -> Task<> {
        co_await WaitUntil([&]() -> bool {
            // The first call happens right at the await, the second in the first frame, driven by
            // the loop. The error must end up in the task and not escape through Frames(1).
            if (++calls == 2) throw ParseError("bad predicate");
            return false;
        });
    };
    Task<> t = body();
    Frames(1);
    EXPECT_TRUE(t.IsFaulted());
    // Result throws the stored error again with its own type.
    EXPECT_THROW(t.Result(), ParseError);
}

TEST_F(AwaitablesTest, BadArgumentsThrowInTheCaller) {
    // Nothing is awaited here, so the check has to happen in the call itself and not when the wait
    // starts.
    EXPECT_THROW(Delay(-1), ArgumentOutOfRangeError);
    // NaN needs a case of its own because it compares false with everything, so a plain "less than
    // zero" test would let it pass.
    EXPECT_THROW(DelayRealtime(std::numeric_limits<float>::quiet_NaN()), ArgumentOutOfRangeError);
    EXPECT_THROW(Engine::Frames(-2), ArgumentOutOfRangeError);
    EXPECT_THROW(WaitUntil(nullptr), ArgumentNullError);
}

// ---- cancellation

Task<> Delay5() { co_await Delay(5); }

// Takes no token, so a cancellation can end only the waiting for this task and is not seen in
// here.
Task<int> SlowValue() {
    co_await Engine::Frames(100);
    co_return 1;
}

// Plain functions with one signature, so that the table below can hold them as pointers. The token
// is a by-value parameter, which the coroutine keeps in its own frame while suspended.
Task<> AwaitNextFrame(CancellationToken t) { co_await NextFrame(FrameStage::AfterFrame, t); }
Task<> AwaitFrames(CancellationToken t) { co_await Engine::Frames(10, t); }
Task<> AwaitDelay(CancellationToken t) { co_await Delay(5, t); }
Task<> AwaitRealtime(CancellationToken t) { co_await DelayRealtime(5, t); }
Task<> AwaitPredicate(CancellationToken t) { co_await WaitUntil([] { return false; }, t); }
Task<> AwaitTask(CancellationToken t) { co_await SlowValue().WithCancellation(t); }
Task<> AwaitAll(CancellationToken t) {
    std::vector<Task<>> tasks;
    tasks.push_back(Delay5());
    co_await WhenAll(std::move(tasks), t);
}

TEST_F(AwaitablesTest, CancellingEndsEveryKindOfAwaitWithACancellationError) {
    struct Case {
        const char* name;
        Task<> (*await)(CancellationToken);
    };
    const Case cases[] = {
        {"next frame", AwaitNextFrame}, {"frames", AwaitFrames},       {"delay", AwaitDelay},
        {"delay realtime", AwaitRealtime}, {"wait until", AwaitPredicate}, {"task", AwaitTask},
        {"when all", AwaitAll},
    };
    for (const auto& c : cases) {
        CancellationSource cts;
        Task<> t = c.await(cts.Token());
        // Makes sure the await really suspended; otherwise the cancellation below would prove
        // nothing.
        EXPECT_FALSE(t.IsCompleted()) << c.name;
        cts.Cancel();
        EXPECT_TRUE(t.IsCanceled()) << c.name;  // the awaiting task ends inside Cancel
        EXPECT_THROW(t.Result(), OperationCanceledError) << c.name;

        CancellationSource before;  // cancelled before awaiting: no suspension at all
        before.Cancel();
        Task<> t2 = c.await(before.Token());
        EXPECT_TRUE(t2.IsCanceled()) << c.name;
    }
    // Enough frames for the 10-frame wait and the 100-frame task to come due, so a resume left in
    // a queue would show.
    Frames(200);  // nothing resumes a cancelled await later
    EXPECT_EQ(Logged().Count(LogLevel::Error), 0);
}

TEST_F(AwaitablesTest, NoThrowTurnsCancellationIntoAResult) {
    CancellationSource cts;
    std::vector<std::string> log;
    auto body = [&]() -> Task<> {
        // 0.1 s is 6 frames, so this wait finishes during Frames(6) and the 10 s wait is pending
        // when Cancel is called.
        const bool first = co_await Delay(0.1f, cts.Token()).NoThrow();
        log.push_back(first ? "finished" : "cancelled");
        const bool second = co_await Delay(10, cts.Token()).NoThrow();
        log.push_back(second ? "finished" : "cancelled");
        // The token is already cancelled by now, so this gives an empty optional without waiting.
        // All three entries are therefore in the log when Cancel returns.
        std::optional<int> v = co_await SlowValue().NoThrow(cts.Token());
        log.push_back(v ? "value" : "no value");
    };
    Task<> t = body();
    Frames(6);
    cts.Cancel();
    EXPECT_EQ(log, (std::vector<std::string>{"finished", "cancelled", "no value"}));
    EXPECT_TRUE(t.IsSucceeded());
}

TEST_F(AwaitablesTest, CancelAfterRealtimeFiresWhileGameTimeIsFrozen) {
    Time::SetTimeScale(0);
    CancellationSource cts;
    cts.CancelAfterRealtime(30);
    std::int64_t endedAt = -1;
    auto body = [&]() -> Task<> {
        co_await WaitUntil([] { return false; }, cts.Token()).NoThrow();
        endedAt = Time::FrameCount();
    };
    body().Forget();
    // One frame short of 30 s; together with the single frame below, this pins the timer to its
    // exact frame.
    Frames(1799);
    EXPECT_EQ(endedAt, -1);
    Frames(1);
    EXPECT_EQ(endedAt, 1800);  // 30 s of real time at 60 frames per second
    EXPECT_TRUE(cts.IsCancellationRequested());
}

TEST_F(AwaitablesTest, CancelAfterFollowsGameTimeAndDisposingStopsTheTimer) {
    Time::SetTimeScale(2);
    CancellationSource game;
    game.CancelAfter(1);
    CancellationSource disposed;
    disposed.CancelAfterRealtime(0.5f);
    disposed.Dispose();
    // At scale 2, 29 frames are 58/60 s of game time, just under the second that was asked for;
    // the 30th completes it.
    Frames(29);
    EXPECT_FALSE(game.IsCancellationRequested());
    Frames(1);
    EXPECT_TRUE(game.IsCancellationRequested());
    // The disposed timer was due after 30 real-time frames, and 90 have passed by the end of this
    // call.
    Frames(60);
    EXPECT_FALSE(disposed.IsCancellationRequested());
}

TEST_F(AwaitablesTest, TokenRegistrationsRunInOrderAndCanBeDisposed) {
    CancellationSource cts;
    std::vector<int> order;
    auto a = cts.Token().Register([&] { order.push_back(1); });
    auto b = cts.Token().Register([&] { order.push_back(2); });
    auto c = cts.Token().Register([&] { order.push_back(3); });
    b.Dispose();
    cts.Cancel();
    // A second Cancel must not run the callbacks again, or the list would hold 1 and 3 twice.
    cts.Cancel();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    cts.Token().Register([&] { order.push_back(4); });  // already cancelled: at once
    EXPECT_EQ(order.back(), 4);
    EXPECT_FALSE(CancellationToken::None().CanBeCanceled());
    EXPECT_THROW(cts.Token().ThrowIfCancellationRequested(), OperationCanceledError);
}

}  // namespace
