// Managers: cataloguing, asynchronous initialisation and registration, resolving with a real-time
// time-out, the prohibited-method report and the container's failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/awaitables.h"
#include "engine/core/reflection.h"
#include "framework/managers/managers.h"
#include "tests/support/engine_test.h"

using namespace Trevalo::Core::ManagersCore;
using Engine::LogLevel;

namespace Tests::Game {

// Registers after `framesToInitialize` frames, or aborts when `abort` is set.
class MWorld : public Manager<MWorld> {
    ENGINE_REFLECTED(MWorld)
public:
    int framesToInitialize = 0;
    bool abort = false;
    // Counted on entry, before the wait, so the number goes up as soon as an initialisation
    // starts, even if it is later aborted or cut off by disabling.
    int initializations = 0;
    int disables = 0;

protected:
    // Registration follows when this task ends. With framesToInitialize at 0 the body never
    // suspends, so the manager is registered as soon as it is activated, without a frame being
    // run.
    Engine::Task<> ManagerInitialization() override {
        ++initializations;
        if (framesToInitialize > 0) co_await Engine::Frames(framesToInitialize);
        // Read only after the wait, so a test may set the flag after placing the manager, provided
        // it waits for at least one frame. With no wait the flag would have been read before Place
        // returned.
        if (abort) {
            LogError("Couldn't initialize due to errors");
            // Has to be called before the body ends, since the end of the task is what leads to
            // registration.
            AbortRegistration();
        }
    }
    void OnManagerDisable() override { ++disables; }

public:
    using Manager<MWorld>::ForceRegistration;
};
// The text given here is the name used in the catalogue and in the container's messages. The log
// prefix uses the short form, MWorld.
ENGINE_REFLECT(MWorld, "Tests.Game.MWorld") { r.Field("framesToInitialize", &MWorld::framesToInitialize); }

class MGame : public Manager<MGame> {
    ENGINE_REFLECTED(MGame)
};
ENGINE_REFLECT(MGame, "Tests.Game.MGame") {}

class MData : public Manager<MData> {
    ENGINE_REFLECTED(MData)
};
ENGINE_REFLECT(MData, "Tests.Game.MData") {}

// A subclass registers under its base's class, but waiters for the base want that exact class.
class MWorldVariant : public MWorld {};

// Declares engine entry points itself: reported, not prevented.
class MRogue : public Manager<MRogue> {
    // Both hooks below are protected, while MRoguePublic declares its hooks public. Together the
    // two classes show that the report does not depend on access.
    ENGINE_REFLECTED(MRogue)
protected:
    void WhenEnabled() override {}
    void EachFrame() override {}  // not one of the five hooks
};
ENGINE_REFLECT(MRogue, "Tests.Game.MRogue") {}

// There is no reflection entry here, and the report is still expected to name the class in full as
// Tests.Game.MRoguePublic.
class MRoguePublic : public Manager<MRoguePublic> {
public:
    // Declared in the opposite order to the one in which the reports are expected, WhenCreated
    // first, so the order of the messages does not follow the order in the class.
    void WhenDestroyed() override {}
    void WhenCreated() override {}
};

}  // namespace Tests::Game

namespace {

using namespace Tests::Game;

class ManagersTest : public Testing::EngineTest {
protected:
    // Puts a manager on a new object and starts it only when it is set up. framesToInitialize
    // matters for MWorld and classes derived from it; for other managers it is ignored.
    template <class M>
    M* Place(const std::string& name, int framesToInitialize = 0) {
        Engine::SceneObject* go = World().CreateObject(name);
        // Adding a component to an active object would start its initialisation at once, before
        // framesToInitialize could be set. The object is therefore inactive while the component is
        // added.
        go->SetActive(false);
        M* m = go->AddComponent<M>();
        // Must be decided at compile time: MGame and MData have no such member, so an ordinary if
        // would not compile for them.
        if constexpr (std::is_base_of_v<MWorld, M>) m->framesToInitialize = framesToInitialize;
        // Activation starts the initialisation. A manager that waits for no frames is already
        // registered when this call returns.
        go->SetActive(true);
        return m;
    }
    std::vector<std::string> Errors() { return Logged().Texts(LogLevel::Error); }
    static constexpr const char* kWorldTimeOut = "[ManagersContainer]: Awaiting for Tests.Game.MWorld Manager timed out!";
};

TEST_F(ManagersTest, AResolveStartedEarlyCompletesOnTheFrameTheManagerRegisters) {
    // Asked for before any MWorld exists, so the task has to wait for a later registration and
    // cannot find its answer at the start.
    Engine::Task<MWorld*> resolve = Managers::ResolveAsync<MWorld>();
    MWorld* world = Place<MWorld>("World", 3);
    int frames = 0;
    // The direct lookup serves as the reference. While it yields null the task must still be open,
    // and on the first frame it yields the manager the task must be complete, with no frame of
    // delay allowed between the two.
    while (!Managers::Resolve<MWorld>()) {
        EXPECT_FALSE(resolve.IsCompleted()) << "frame " << frames;
        Frames(1);
        // Three frames of waiting are expected, so the limit of ten turns a registration that
        // never comes into a failure, not an endless loop.
        ASSERT_LT(++frames, 10);
    }
    ASSERT_TRUE(resolve.IsCompleted());
    EXPECT_EQ(resolve.Result(), world);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ManagersTest, AResolveOfARegisteredManagerCompletesAtOnce) {
    MWorld* world = Place<MWorld>("World");
    ASSERT_EQ(Managers::Resolve<MWorld>(), world);
    // The manager is registered already, so the task is complete when the call returns; no frame
    // is run before the check.
    Engine::Task<MWorld*> resolve = Managers::ResolveAsync<MWorld>();
    ASSERT_TRUE(resolve.IsCompleted());
    EXPECT_EQ(resolve.Result(), world);
}

TEST_F(ManagersTest, AResolveOfAManagerThatNeverRegistersYieldsNullAfterThirtySecondsOfRealTime) {
    Engine::Time::SetTimeScale(0);  // the time-out runs on real time
    Engine::Task<MWorld*> resolve = Managers::ResolveAsync<MWorld>();
    // At 60 frames a second, 1790 frames last 29.83 seconds and the 15 that follow bring the total
    // to 30.08, so the two checks lie close on either side of the 30-second limit.
    Frames(1790);
    EXPECT_FALSE(resolve.IsCompleted());
    Frames(15);
    ASSERT_TRUE(resolve.IsCompleted());
    EXPECT_EQ(resolve.Result(), nullptr);
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], kWorldTimeOut);
    // A result of 0 from rfind with start position 0 means that the text begins with the given
    // prefix.
    EXPECT_EQ(errors[1].rfind("StackTrace: ", 0), 0u);
    // The rest of the trace varies from build to build, so only the name of the function that did
    // the waiting is looked for.
    EXPECT_NE(errors[1].find("ResolveAsync"), std::string::npos) << errors[1];
}

TEST_F(ManagersTest, AnAbortedManagerIsNeverResolvable) {
    Engine::Task<MWorld*> resolve = Managers::ResolveAsync<MWorld>();
    MWorld* world = Place<MWorld>("World", 2);
    // Comes in time because the initialisation waits for two frames before it reads the flag.
    world->abort = true;
    Frames(5);
    EXPECT_EQ(Managers::Resolve<MWorld>(), nullptr);
    // An abort does not wake the waiter with a failure. The task stays open until its own
    // time-out, so the caller learns of it only after 30 seconds.
    EXPECT_FALSE(resolve.IsCompleted());
    Seconds(30);
    ASSERT_TRUE(resolve.IsCompleted());
    EXPECT_EQ(resolve.Result(), nullptr);
    // The last entry is the stack trace, whose text varies, so it is compared with itself. What
    // the check pins down is that there are three errors, and the exact text of the first two.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"<b>[MWorld]:</b> Couldn't initialize due to errors", kWorldTimeOut,
                                                  Errors().back()}));
    // Still catalogued.
    EXPECT_EQ(ManagersContainer::Instance()->CatalogedManagerNames(), std::vector<std::string>{"Tests.Game.MWorld"});
}

TEST_F(ManagersTest, DisablingAndEnablingAgainReinitialisesAndRegistersAgain) {
    MWorld* world = Place<MWorld>("World", 2);
    // One frame more than the two the initialisation waits for, so the check does not depend on
    // the exact frame in which registration happens.
    Frames(3);
    ASSERT_EQ(Managers::Resolve<MWorld>(), world);

    world->SetEnabled(false);
    // Disabling takes the manager out at once; no frame has to pass.
    EXPECT_EQ(Managers::Resolve<MWorld>(), nullptr);
    EXPECT_EQ(world->disables, 1);

    world->SetEnabled(true);
    // Enabling starts a complete new initialisation. The count is already 2, but the manager
    // cannot be resolved until the new wait of two frames is over.
    EXPECT_EQ(world->initializations, 2);
    EXPECT_EQ(Managers::Resolve<MWorld>(), nullptr);
    Frames(3);
    EXPECT_EQ(Managers::Resolve<MWorld>(), world);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ManagersTest, DisablingBeforeTheInitialisationEndsRegistersNothingLater) {
    MWorld* world = Place<MWorld>("World", 5);
    Frames(1);
    // Disabled after one of the five frames. The ten frames that follow are more than the four
    // still missing, so a wait that had gone on would have registered the manager by then.
    world->SetEnabled(false);
    Frames(10);
    EXPECT_EQ(Managers::Resolve<MWorld>(), nullptr);
}

TEST_F(ManagersTest, AllManagersRegistrationWaitsForEveryCataloguedManager) {
    Place<MGame>("Game");
    MWorld* world = Place<MWorld>("World", 4);
    world->abort = true;  // this one never registers
    Place<MData>("Data");
    // The names come in the order of placing, not alphabetically. MWorld is listed although it is
    // still initialising, so cataloguing happens before registration and does not depend on its
    // success.
    EXPECT_EQ(ManagersContainer::Instance()->CatalogedManagerNames(),
              (std::vector<std::string>{"Tests.Game.MGame", "Tests.Game.MWorld", "Tests.Game.MData"}));

    Engine::Task<> all = Managers::AllManagersRegistration();
    // Measured on the real-time clock, the same one the time-out uses.
    const double start = Engine::Time::RealtimeSinceStartup();
    int frames = 0;
    while (!all.IsCompleted()) {
        Frames(1);
        // Thirty seconds are about 1800 frames at 60 a second, so 2000 leaves room for the
        // time-out and still ends a loop that would never finish.
        ASSERT_LT(++frames, 2000);
    }
    // MGame and MData are registered from the start, so the whole duration is the time-out of
    // MWorld. A manager that fails delays the common wait but does not block it for good.
    EXPECT_NEAR(Engine::Time::RealtimeSinceStartup() - start, 30.0, 0.1);
    EXPECT_EQ(Logged().Count(kWorldTimeOut), 1);
    EXPECT_EQ(Logged().Count(LogLevel::Error), 3);  // the abort reason and the time-out pair
}

TEST_F(ManagersTest, ASecondManagerOfOneClassIsLoggedAndTheFirstStaysRegistered) {
    MGame* first = Place<MGame>("Game");
    MGame* second = Place<MGame>("Game 2");
    EXPECT_EQ(Managers::Resolve<MGame>(), first);
    // The duplicate is turned away twice, first by the catalogue and then at registration, with
    // one message each. Only the second message names the object, "Game 2".
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "[ManagersContainer]: Couldn't add Tests.Game.MGame manager to catalog Another instance of this manager is already added.",
                            "[ManagersContainer]: Couldn't register manager Tests.Game.MGame -> Game 2! Another instance of this manager is already registered.",
                        }));
    // The duplicate's end takes the class with it.
    World().Destroy(&second->GetSceneObject());
    // Lets the pending destruction take effect, so that the duplicate's removal has reached the
    // container before the checks.
    Frames(1);
    // Removal goes by class and not by instance: first still exists, but it can no longer be
    // resolved and its class is gone from the catalogue.
    EXPECT_EQ(Managers::Resolve<MGame>(), nullptr);
    EXPECT_TRUE(ManagersContainer::Instance()->CatalogedManagerNames().empty());
}

TEST_F(ManagersTest, AWaiterWantsTheExactClass) {
    Engine::Task<MWorld*> resolve = Managers::ResolveAsync<MWorld>();
    MWorldVariant* variant = Place<MWorldVariant>("Variant");
    // The direct lookup finds the variant under its base class, while the waiting task stays open
    // because the registered object is not exactly an MWorld. It runs into the time-out and yields
    // null.
    EXPECT_EQ(Managers::Resolve<MWorld>(), variant);
    EXPECT_FALSE(resolve.IsCompleted());
    Seconds(31);
    EXPECT_EQ(resolve.Result(), nullptr);
}

TEST_F(ManagersTest, ForceRegistrationRegistersAtOnce) {
    // A wait of 100 frames keeps the initialisation from finishing, so a registration seen now can
    // only come from the forced call.
    MWorld* world = Place<MWorld>("World", 100);
    world->ForceRegistration();
    EXPECT_EQ(Managers::Resolve<MWorld>(), world);
    world->ForceRegistration();
    // A repeated call changes nothing and logs one message. That message is not of error level,
    // since the error list is still empty at the end of the test.
    EXPECT_EQ(Logged().Count("[Manager]: Manager Tests.Game.MWorld is already registered."), 1);
    Frames(101);  // the initialisation's end does not register a second time
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ManagersTest, ProhibitedHooksAreReportedOncePerInstance) {
    // Each case holds a function and not a manager, because the report is made during construction
    // and the test has to choose when that happens.
    struct Case {
        std::function<void()> construct;
        std::vector<std::string> expected;
    };
    // The managers are plain local objects, so the report needs neither a scene object nor a
    // frame. MGame declares no hooks and is the counterexample with an empty list.
    const Case cases[] = {
        {[] { MRogue m; }, {"[Manager]: Prohibited method declared! Manager = Tests.Game.MRogue; methodName = WhenEnabled"}},
        {[] { MRoguePublic m; },
         {"[Manager]: Prohibited method declared! Manager = Tests.Game.MRoguePublic; methodName = WhenCreated",
          "[Manager]: Prohibited method declared! Manager = Tests.Game.MRoguePublic; methodName = WhenDestroyed"}},
        {[] { MGame m; }, {}},
    };
    for (const Case& c : cases) {
        // Empties the log between cases; otherwise the messages of one class would be counted for
        // the next.
        Logged().Clear();
        c.construct();
        EXPECT_EQ(Errors(), c.expected);
        // A second instance doubles the messages, from 2 to 4 for MRoguePublic, so nothing is
        // remembered per class.
        c.construct();
        EXPECT_EQ(Errors().size(), 2 * c.expected.size());
    }
}

TEST_F(ManagersTest, NullManagersAreArgumentFailures) {
    ManagersContainer* container = ManagersContainer::Instance();
    // Written out as try and catch because the test also looks inside the exception, at the
    // parameter name. FAIL is reached only if nothing was thrown.
    try {
        container->RegisterManager<MGame>(nullptr);
        FAIL();
    } catch (const Engine::ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "manager");
    }
    EXPECT_THROW(container->UnregisterManager<MGame>(nullptr), Engine::ArgumentNullError);
    MGame* game = Place<MGame>("Game");
    World().Destroy(&game->GetSceneObject());
    // No frame has run since Destroy, so the pointer still leads to an existing object, yet one
    // that is marked for destruction already counts as null.
    EXPECT_THROW(container->RegisterManager<MGame>(game), Engine::ArgumentNullError);  // destroyed
}

TEST_F(ManagersTest, TheLastRegisteredManagerIsKeptAfterItUnregisters) {
    MGame* game = Place<MGame>("Game");
    game->SetEnabled(false);
    // Unregistering does not reset this value. It tells which manager registered last, not which
    // one is available, so a user of it has to check with Resolve.
    EXPECT_EQ(ManagersContainer::Instance()->NewRegisteredManager().Value().Get(), game);
    EXPECT_EQ(Managers::Resolve<MGame>(), nullptr);
}

}  // namespace
