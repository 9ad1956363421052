// Repeating scheduled work: when it runs, how it ends, and that it holds one piece of work however
// long it lasts.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/async/scheduler.h"
#include "engine/core/time.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

// EveryRun registers the work, Frames drives the loop, and variables captured by reference record
// what ran. A series ends by returning false, by Cancel on its handle, or by throwing.
// PendingCount is compared with a value taken beforehand, so work that was already pending does
// not affect the check.
class SchedulerTest : public Testing::EngineTest {};

TEST_F(SchedulerTest, RepeatingWorkRunsOncePerFrameFromTheNextUntilItSaysStop) {
    Scheduler& s = Scheduler::Current();
    std::vector<std::int64_t> frames;
    const std::size_t pendingBefore = s.PendingCount();
    s.EveryRun(FrameStage::Update, [&] {
        frames.push_back(Time::FrameCount());
        // The push comes first, so sizes 1, 2 and 3 return true, true and false: the third run is
        // the last.
        return frames.size() < 3;
    });
    EXPECT_EQ(s.PendingCount(), pendingBefore + 1);
    const std::int64_t start = Time::FrameCount();
    Frames(6);
    ASSERT_EQ(frames.size(), 3u);
    // From start 0 the runs fall in frames 1, 2 and 3, and the other three stepped frames add
    // none.
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], start + 1 + static_cast<std::int64_t>(i));
    EXPECT_EQ(s.PendingCount(), pendingBefore);
}

TEST_F(SchedulerTest, RepeatingWorkEndsWhenCancelledEvenFromInsideItsOwnRun) {
    struct Case { const char* name; bool fromInside; };
    for (const Case c : {Case{"from outside", false}, Case{"from inside", true}}) {
        SCOPED_TRACE(c.name);
        Scheduler& s = Scheduler::Current();
        const std::size_t pendingBefore = s.PendingCount();
        int runs = 0;
        bool queuedAfterCancelRan = false;
        // Declared ahead of the lambda, which captures it by reference and reads it only after
        // EveryRun has assigned it.
        ScheduledWork work;
        work = s.EveryRun(FrameStage::Update, [&] {
            ++runs;
            // Work queued from inside may grow the scheduler's storage under the running series.
            for (int i = 0; i < 64; ++i) s.AtFrame(FrameStage::AfterFrame, 0, [] {});
            if (c.fromInside && runs == 2) {
                s.Cancel(work);
                // Likely to take the slot the series just gave up.
                s.AtFrame(FrameStage::Update, 0, [&] { queuedAfterCancelRan = true; });
            }
            return true;
        });
        Frames(2);
        if (!c.fromInside) s.Cancel(work);
        Frames(3);
        // The inside case cancels during run 2 and still returns true, which must not revive the
        // series.
        EXPECT_EQ(runs, 2);
        // Cancelling the series must not take the newly queued work with it.
        EXPECT_EQ(queuedAfterCancelRan, c.fromInside);
        EXPECT_EQ(s.PendingCount(), pendingBefore);
    }
}

TEST_F(SchedulerTest, ARepeatingWorkThatThrowsIsLoggedAndEnds) {
    Scheduler& s = Scheduler::Current();
    int runs = 0;
    s.EveryRun(FrameStage::Update, [&]() -> bool {
        ++runs;
        throw std::runtime_error("boom");
    });
    Frames(3);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Logged().Count("Unhandled exception in scheduled work: boom"), 1);
}

}  // namespace
