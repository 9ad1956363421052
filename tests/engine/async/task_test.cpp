// Tasks: eager start, synchronous continuation, values, failures, forgetting, completion callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/awaitables.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

// Small coroutines that finish at once, after some frames, or by throwing are started by each
// test, which then steps the loop with the fixture's Frames and looks at the task handle. A body
// runs inside the call until it has to wait, so some checks come before any frame is stepped.
// Failures are either observed through an await or Result, or end up in the captured log.
class TaskTest : public Testing::EngineTest {};

Task<int> Immediate(int v) { co_return v * 2; }

// In this free function Frames is the awaitable, while inside a TEST_F body the same name steps
// the loop. AfterFrames(3, 7) started in frame 0 completes in frame 3.
Task<int> AfterFrames(int frames, int v) {
    co_await Frames(frames);
    co_return v;
}

// With frames at 0 no await is reached, so the task has already failed when the call returns. The
// message is taken by value because the coroutine frame must keep it across the suspension.
Task<> Throwing(int frames, std::string message) {
    if (frames > 0) co_await Frames(frames);
    throw InvalidOperationError(message);
}

TEST_F(TaskTest, BodyRunsSynchronouslyUpToTheFirstIncompleteAwait) {
    std::vector<std::string> log;
    auto body = [&]() -> Task<> {
        log.push_back("start");
        const int v = co_await Immediate(4);  // already complete: no suspension
        log.push_back("immediate " + std::to_string(v));
        co_await NextFrame();
        log.push_back("next frame " + std::to_string(Time::FrameCount()));
    };
    Task<> t = body();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "immediate 8"}));
    EXPECT_FALSE(t.IsCompleted());
    Frames(1);
    EXPECT_EQ(log.back(), "next frame 1");
    EXPECT_TRUE(t.IsSucceeded());
}

TEST_F(TaskTest, AwaitingATaskResumesInsideTheFrameItCompletes) {
    std::int64_t resumedAt = -1;
    auto outer = [&]() -> Task<std::string> {
        const int v = co_await AfterFrames(3, 7);
        resumedAt = Time::FrameCount();
        co_return std::to_string(v);
    };
    Task<std::string> t = outer();
    Frames(2);
    EXPECT_FALSE(t.IsCompleted());
    // Asking for the result of an unfinished task throws instead of waiting.
    EXPECT_THROW(t.Result(), InvalidOperationError);
    Frames(1);
    EXPECT_EQ(resumedAt, 3);
    EXPECT_EQ(t.Result(), "7");
}

TEST_F(TaskTest, AFailureIsRethrownInTheAwaiterAndByResult) {
    std::string caught;
    auto outer = [&]() -> Task<> {
        try {
            co_await Throwing(2, "bad state");
        } catch (const InvalidOperationError& e) {
            caught = e.what();
        }
    };
    Task<> t = outer();
    Frames(2);
    EXPECT_EQ(caught, "bad state");
    // The body caught the failure, so the outer task itself ends normally.
    EXPECT_TRUE(t.IsSucceeded());

    Task<> direct = Throwing(0, "at once");
    EXPECT_TRUE(direct.IsFaulted());
    EXPECT_THROW(direct.Result(), InvalidOperationError);
    EXPECT_EQ(Logged().Count(LogLevel::Error), 0);  // every failure was observed
}

TEST_F(TaskTest, AForgottenFailureIsLoggedOnceAndEndsOnlyThatTask) {
    int siblingFrames = 0;
    // The captures live in this closure, not in the coroutine frame, so the closure must outlive
    // the three frames the loop runs for.
    auto sibling = [&]() -> Task<> {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame();
            ++siblingFrames;
        }
    };
    sibling().Forget();
    Throwing(1, "lost shot").Forget();
    Throwing(0, "sync shot");  // dropped without Forget: same rule
    Frames(3);
    EXPECT_EQ(siblingFrames, 3);
    // "sync shot" comes first because it failed inside its call, before any frame ran; "lost shot"
    // fails one frame later.
    EXPECT_EQ(Logged().Texts(LogLevel::Error),
              (std::vector<std::string>{"Unhandled exception in a task: sync shot", "Unhandled exception in a task: lost shot"}));
}

TEST_F(TaskTest, OnCompletedRunsOnceAndCanBeDisposedBeforehand) {
    Task<int> t = AfterFrames(2, 5);
    int calls = 0;
    int value = 0;
    Disposable d = t.OnCompleted([&] {
        ++calls;
        value = t.Result();
    });
    Disposable stopped = t.OnCompleted([&] { calls += 100; });
    // Had this callback stayed registered, calls would be 101 after the two frames.
    stopped.Dispose();
    Frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(value, 5);
    t.OnCompleted([&] { ++calls; });  // already done: runs inside the call
    EXPECT_EQ(calls, 2);
}

TEST_F(TaskTest, EmptyTasksAndCompletedTasks) {
    Task<> empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_THROW(empty.IsCompleted(), InvalidOperationError);
    Task<int> ready = Task<int>::FromResult(3);
    EXPECT_EQ(ready.Result(), 3);
    EXPECT_TRUE(Task<>::Completed().IsSucceeded());
    Task<int> t = AfterFrames(1, 1);
    // Forget gives up the handle, leaving the variable as empty as a default-constructed task.
    t.Forget();
    EXPECT_FALSE(t.IsValid());
}

TEST_F(TaskTest, ATaskAwaitedByTwoTasksResumesBoth) {
    Task<int> shared = AfterFrames(2, 9);
    std::vector<int> got;
    // Taking the task by value gives each waiter's frame its own handle to the shared task.
    auto waiter = [&](Task<int> t) -> Task<> { got.push_back(co_await t); };
    waiter(shared).Forget();
    waiter(shared).Forget();
    Frames(2);
    EXPECT_EQ(got, (std::vector<int>{9, 9}));
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskAndRethrowsTheFirstFailure) {
    // Tasks of different result types can be mixed here. The slowest decides: the group is still
    // open after 2 frames and done after 3.
    auto all = WhenAll(AfterFrames(1, 1), AfterFrames(3, 2), Task<>::Completed());
    Frames(2);
    EXPECT_FALSE(all.IsCompleted());
    Frames(1);
    EXPECT_TRUE(all.IsSucceeded());

    Task<std::vector<int>> values = WhenAll(std::vector<Task<int>>{AfterFrames(2, 4), AfterFrames(1, 5)});
    Frames(2);
    // Values keep argument order, although the task giving 5 finished a frame before the one
    // giving 4.
    EXPECT_EQ(values.Result(), (std::vector<int>{4, 5}));

    Task<> failing = WhenAll(std::vector<Task<>>{Throwing(2, "second"), Throwing(1, "first")});
    Frames(1);
    EXPECT_FALSE(failing.IsCompleted());  // waits for all
    Frames(1);
    try {
        failing.Result();
        ADD_FAILURE() << "expected a failure";
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "second");  // argument order, not completion order
    }
}

}  // namespace
