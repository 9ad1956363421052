// Coroutines bound to an owner are destroyed with it (locals destroyed, never resumed); the runtime
// destroys every suspended frame when it goes away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/awaitables.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

/// Counts its destructions, so a test can see that a frame's locals were destroyed.
struct Guard {
    explicit Guard(int& destroyed) : _destroyed(&destroyed) {}
    Guard(const Guard&) = delete;
    ~Guard() { ++*_destroyed; }
    int* _destroyed;
};

class Walker : public Behaviour {
public:
    int destroyedLocals = 0;
    std::vector<std::string>* log = nullptr;

    /// A member coroutine: bound to this behaviour automatically.
    Task<> Walk() {
        Guard g(*sharedDestroyed);
        log->push_back("walk start");
        co_await Delay(1);
        log->push_back("walk resumed");  // must never run once the walker is destroyed
    }
    /// Destroys its own object while running; the frame dies at its next suspension.
    Task<> SelfDestruct() {
        Guard g(*sharedDestroyed);
        auto* out = log;  // members are gone once the object is destroyed
        World::Current().DestroyImmediate(&GetSceneObject());
        out->push_back("still running");
        co_await NextFrame();
        out->push_back("after destruction");
    }
    int* sharedDestroyed = nullptr;
};

class LifetimeTest : public Testing::EngineTest {
protected:
    Walker* MakeWalker() {
        auto* w = World().CreateObject("Walker")->AddComponent<Walker>();
        w->log = &log;
        w->sharedDestroyed = &destroyed;
        return w;
    }
    std::vector<std::string> log;
    int destroyed = 0;
};

TEST_F(LifetimeTest, AMemberCoroutineIsDestroyedWithItsBehaviour) {
    Walker* w = MakeWalker();
    Task<> t = w->Walk();
    Frames(10);
    World().Destroy(&w->GetSceneObject());
    Frames(1);  // destruction happens at the end of this frame
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(t.IsCanceled());
    Frames(120);
    EXPECT_EQ(log, (std::vector<std::string>{"walk start"}));
    EXPECT_EQ(runtime.Service<Scheduler>().LiveTaskCount(), 0u);
}

TEST_F(LifetimeTest, AnExplicitlyBoundCoroutineDiesWithItsOwnerAndUnboundOnesGoOn) {
    SceneObject* owner = World().CreateObject("Owner");
    auto body = [&](std::string name) -> Task<> {
        Guard g(destroyed);
        co_await Delay(0.5f);
        log.push_back(name);
    };
    body("bound").BindTo(owner).Forget();
    body("free").Forget();
    World().DestroyImmediate(owner);
    EXPECT_EQ(destroyed, 1);
    Seconds(1);
    EXPECT_EQ(log, (std::vector<std::string>{"free"}));
    EXPECT_EQ(destroyed, 2);
}

TEST_F(LifetimeTest, DestructionWhileTheCoroutineRunsTakesEffectAtItsNextSuspension) {
    Walker* w = MakeWalker();
    Task<> t = w->SelfDestruct();
    EXPECT_EQ(log, (std::vector<std::string>{"still running"}));
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(t.IsCanceled());
    Frames(3);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(LifetimeTest, AwaitersOfADestroyedTaskGetACancellationAtTheNextUpdate) {
    Walker* w = MakeWalker();
    std::string outcome;
    auto watcher = [&](Task<> inner) -> Task<> {
        try {
            co_await inner;
            outcome = "completed";
        } catch (const OperationCanceledError&) {
            outcome = "cancelled at frame " + std::to_string(Time::FrameCount());
        }
    };
    watcher(w->Walk()).Forget();
    World().DestroyImmediate(&w->GetSceneObject());
    EXPECT_EQ(outcome, "");
    Frames(1);
    EXPECT_EQ(outcome, "cancelled at frame 1");
    EXPECT_EQ(Logged().Count(LogLevel::Error), 0);
}

TEST_F(LifetimeTest, ACompletedBoundTaskLeavesNoListenerOnItsOwner) {
    Walker* w = MakeWalker();
    Task<> t = w->Walk();
    Seconds(1.1f);
    EXPECT_TRUE(t.IsSucceeded());
    World().DestroyImmediate(&w->GetSceneObject());  // would touch the finished task if still listening
    EXPECT_TRUE(t.IsSucceeded());
    EXPECT_EQ(log.back(), "walk resumed");
}

TEST(RuntimeShutdownTest, DestroysSuspendedFramesWithoutResumingThem) {
    ScopedLogCapture capture;
    int destroyed = 0;
    bool resumed = false;

    Task<> waitingForFrames, waitingForTask;
    {
        Runtime runtime;
        auto body = [&]() -> Task<> {
            Guard g(destroyed);
            co_await Delay(100);
            resumed = true;
        };
        waitingForFrames = body();
        auto outer = [&](Task<> inner) -> Task<> {
            Guard g(destroyed);
            co_await inner;
            resumed = true;
        };
        waitingForTask = outer(waitingForFrames);
        runtime.Loop().StepFrames(2);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(waitingForFrames.IsCanceled());
    EXPECT_TRUE(waitingForTask.IsCanceled());
    EXPECT_EQ(capture->Count(LogLevel::Error), 0);
}

}  // namespace
