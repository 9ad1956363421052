// The operations registry: registration by exact class, running, and the logged failures.
#include <gtest/gtest.h>

#include <string>

#include "engine/async/awaitables.h"
#include "framework/operations/operations.h"
#include "tests/support/engine_test.h"

using namespace Trevalo::Core::OperationsCore;
using Engine::LogLevel;

namespace Tests::App {

// The run counters live outside the operations so that tests can read them without an instance.
// They outlast a single test, so the fixture sets them back to zero.
int g_waitRuns = 0;
int g_typedRuns = 0;

class WaitOperation : public OperationBase<> {
public:
    Engine::Task<> Run() override {
        // Counted before the first suspension, so a started run is visible as soon as the call
        // returns.
        ++g_waitRuns;
        co_await Engine::Delay(1.0f);
    }
};
class FailingOperation : public OperationBase<> {
public:
    Engine::Task<> Run() override {
        // Suspending first moves the throw to a later frame, so the error has to travel through
        // the task rather than out of the starting call.
        co_await Engine::NextFrame();
        throw Engine::InvalidOperationError("store page unavailable");
    }
};
class CountOperation : public OperationBase<int> {
public:
    int last = 0;
    using OperationBase<int>::Run;
    Engine::Task<> Run(const int& args) override {
        ++g_typedRuns;
        last = args;
        co_return;
    }
};
// The fixture leaves this class out, so running it by class takes the unregistered path.
class MissingOperation : public OperationBase<> {};

}  // namespace Tests::App

namespace {

using namespace Tests::App;

class OperationsTest : public Testing::EngineTest {
protected:
    OperationsTest() {
        g_waitRuns = g_typedRuns = 0;
        object = World().CreateObject("Operations");
        // Inactive until the three operations are attached, so that Operations finds them all when
        // it wakes.
        object->SetActive(false);
        wait = object->AddComponent<WaitOperation>();
        failing = object->AddComponent<FailingOperation>();
        count = object->AddComponent<CountOperation>();
        object->AddComponent<Operations>();
        object->SetActive(true);  // Operations registers when it is created
    }
    std::vector<std::string> Errors() { return Logged().Texts(LogLevel::Error); }

    Engine::SceneObject* object = nullptr;
    WaitOperation* wait = nullptr;
    FailingOperation* failing = nullptr;
    CountOperation* count = nullptr;
};

TEST_F(OperationsTest, RunCompletesWhenTheOperationCompletes) {
    Engine::Task<> run = Operations::Run<WaitOperation>();
    // No frame has passed yet: the body runs up to its first suspension inside the call.
    EXPECT_EQ(g_waitRuns, 1);
    // The checks at 0.95 s and 1.05 s bracket the one-second delay, with room for the rounding of
    // frame steps.
    Seconds(0.95f);
    EXPECT_FALSE(run.IsCompleted());
    Seconds(0.1f);
    EXPECT_TRUE(run.IsSucceeded());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(OperationsTest, AnUnregisteredOperationIsLoggedAndCompletesAtOnce) {
    Engine::Task<> run = Operations::Run<MissingOperation>();
    // A missing operation is only logged. The caller gets a finished task, so awaiting it neither
    // hangs nor throws.
    EXPECT_TRUE(run.IsSucceeded());
    EXPECT_EQ(Errors(), std::vector<std::string>{"[Operations]: Tests.App.MissingOperation operation is not registered"});
}

TEST_F(OperationsTest, AFailureInsideTheOperationReachesTheAwaitingCaller) {
    Engine::Task<> run = Operations::Run<FailingOperation>();
    Frames(2);
    ASSERT_TRUE(run.IsFaulted());
    // Result rethrows the stored exception with its original type.
    EXPECT_THROW(run.Result(), Engine::InvalidOperationError);
}

TEST_F(OperationsTest, TypedOperationsRunOnlyWithAnArgumentOfTheirType) {
    struct Case {
        std::any args;
        bool runs;
    };
    // std::any matches the exact type only: 7L holds a long and is refused, though it would
    // convert to int. The empty value stands for a call without an argument.
    const Case cases[] = {{std::any(7), true}, {std::any(std::string("7")), false}, {std::any(), false}, {std::any(7L), false}};
    for (const Case& c : cases) {
        Logged().Clear();
        g_typedRuns = 0;
        // Called through the untyped base, which takes the std::any and checks it before the typed
        // Run. A mismatch still gives a succeeded task, so the log is the only sign of it.
        EXPECT_TRUE(static_cast<OperationBase<>*>(count)->Run(c.args).IsSucceeded());
        EXPECT_EQ(g_typedRuns, c.runs ? 1 : 0);
        EXPECT_EQ(Errors(), c.runs ? std::vector<std::string>{}
                                   : std::vector<std::string>{"[Operations]: operation CountOperation called with incorrect arguments"});
    }
    // Only the first case stored its argument; the three refused calls left it untouched.
    EXPECT_EQ(count->last, 7);
}

TEST_F(OperationsTest, ATypedOperationStartedByClassOnlyLogsTheIncorrectArguments) {
    // Starting by class passes no argument, so this ends like the empty std::any case above.
    EXPECT_TRUE(Operations::Run<CountOperation>().IsSucceeded());
    EXPECT_EQ(g_typedRuns, 0);
    EXPECT_EQ(Errors(), std::vector<std::string>{"[Operations]: operation CountOperation called with incorrect arguments"});
}

TEST_F(OperationsTest, ASecondOperationOfOneClassStopsTheRegistration) {
    Engine::SceneObject* other = World().CreateObject("More operations");
    other->SetActive(false);
    other->AddComponent<WaitOperation>();  // already registered by the first object
    // Attached after the duplicate, so it is reached only if registration carries on past the
    // failure.
    other->AddComponent<MissingOperation>();
    other->AddComponent<Operations>();
    other->SetActive(true);
    EXPECT_EQ(Errors(), std::vector<std::string>{"An item with the same key has already been added. Key: Tests.App.WaitOperation"});
    Logged().Clear();
    Operations::Run<MissingOperation>();
    EXPECT_EQ(Errors().size(), 1u);  // stayed unregistered
    // The first registration wins: the entry still points to the fixture's component, not to the
    // duplicate.
    EXPECT_EQ(OperationsRegistry::Current().Find(typeid(WaitOperation)), wait);
}

class FreshRuntimeTest : public Testing::EngineTest {};

TEST_F(FreshRuntimeTest, RegistrationsBelongToOneRuntime) {
    // Zero even when other tests in this process have registered operations, since the registry
    // goes with the runtime each test creates.
    EXPECT_EQ(OperationsRegistry::Current().Count(), 0u);
    Operations::Run<WaitOperation>();
    EXPECT_EQ(Logged().Count("[Operations]: Tests.App.WaitOperation operation is not registered"), 1);
}

}  // namespace
