// The lifecycle order behaviours rely on: created then enabled inside Instantiate, deferred creation
// on inactive objects, first-started timing, activation cascades, destruction.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

// One log shared by all recorders, in the order their hooks ran; the tests compare it as a whole,
// so an extra or misplaced call fails them.
std::vector<std::string> g_calls;
std::string g_nextTag;  // the tag the next Recorder is constructed with (its hooks may run inside AddComponent)

class Recorder : public Behaviour {
    ENGINE_REFLECTED(Recorder)
public:
    // The exchange empties g_nextTag, so a tag names one recorder only and the next one falls back
    // to "r".
    Recorder() : tag(g_nextTag.empty() ? "r" : std::exchange(g_nextTag, {})) {}
    std::string tag;

protected:
    void WhenCreated() override { g_calls.push_back(tag + ":created"); }
    void WhenStarted() override { g_calls.push_back(tag + ":started"); }
    void WhenEnabled() override { g_calls.push_back(tag + ":enabled"); }
    void WhenDisabled() override { g_calls.push_back(tag + ":disabled"); }
    void WhenDestroyed() override { g_calls.push_back(tag + ":destroyed"); }
    void EachFrame() override { g_calls.push_back(tag + ":frame"); }
    void AfterFrame() override { g_calls.push_back(tag + ":after"); }
};

ENGINE_REFLECT(Recorder, "Tests.Recorder") { r.Field("tag", &Recorder::tag); }

// A recorder whose frame hook may run a step of the test and that can put its hooks to sleep.
class Napper : public Recorder {
    ENGINE_REFLECTED(Napper)
public:
    std::function<void()> onFrame;
    // Takes a mask of frame hooks: true puts those hooks to sleep, false wakes them, and hooks
    // outside the mask are left as they are.
    void Nap(std::uint8_t hooks, bool idle) { SetFrameHooksIdle(hooks, idle); }

protected:
    // The call is logged before onFrame runs, so whatever the step causes comes after this
    // recorder's own entry.
    void EachFrame() override {
        Recorder::EachFrame();
        if (onFrame) onFrame();
    }
};

ENGINE_REFLECT(Napper, "Tests.Napper") { r.Base<Recorder>(); }

class LifecycleTest : public Testing::EngineTest {
protected:
  // Both globals outlive a single test, so anything an earlier one left behind is cleared here.
  LifecycleTest() {
      RegisterReflected<Recorder>();
      RegisterReflected<Napper>();
      g_calls.clear();
      g_nextTag.clear();
  }

    // A detached template: root(a, b) with child(c).
    std::unique_ptr<SceneObject> MakeTemplate(bool rootActive, bool childActive = true) {
        // Tags can be set after AddComponent here because a template runs no hooks; on a live
        // object WhenCreated would already have logged "r". The caller owns the template and keeps
        // it alive while instantiating from it.
        auto root = SceneObject::CreateDetached("Root");
        root->AddComponent<Recorder>()->tag = "a";
        root->AddComponent<Recorder>()->tag = "b";
        SceneObject* child = World().CreateObject("Child", &root->GetTransform());
        child->AddComponent<Recorder>()->tag = "c";
        child->SetActive(childActive);
        root->SetActive(rootActive);
        return root;
    }
    // Hands over the log and leaves it empty, so each check sees only the calls made since the
    // previous Take.
    std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, TemplatesRunNoHooks) {
    auto t = MakeTemplate(true);
    Frames(2);
    EXPECT_EQ(Take(), Calls{});
}

TEST_F(LifecycleTest, InstantiateActiveRunsCreatedThenEnabledPerBehaviourInsideTheCall) {
    auto t = MakeTemplate(true);
    World().Instantiate(t.get());
    // The copies log a, b and c although a new Recorder is tagged "r", so the template's tag has
    // to reach a copy before its WhenCreated runs.
    EXPECT_EQ(Take(), (Calls{"a:created", "a:enabled", "b:created", "b:enabled", "c:created", "c:enabled"}));
}

TEST_F(LifecycleTest, StartedRunsOnceBeforeTheFirstFrameHook) {
    auto t = MakeTemplate(true, false);
    World().Instantiate(t.get());
    Take();
    Frames(1);
    // The order goes hook by hook, not behaviour by behaviour: all starts, then all EachFrame
    // calls, then all AfterFrame calls. The inactive child keeps c out of the list.
    EXPECT_EQ(Take(), (Calls{"a:started", "b:started", "a:frame", "b:frame", "a:after", "b:after"}));
    Frames(1);
    EXPECT_EQ(Take(), (Calls{"a:frame", "b:frame", "a:after", "b:after"}));
}

TEST_F(LifecycleTest, InactiveObjectCreatesItsBehavioursAtFirstActivation) {
    auto t = MakeTemplate(false);
    SceneObject* o = World().Instantiate(t.get());
    Frames(1);
    EXPECT_EQ(Take(), Calls{});
    o->SetActive(true);
    // Activating the root reaches down to c, whose own object was active all along and only waited
    // for its parent.
    EXPECT_EQ(Take(), (Calls{"a:created", "a:enabled", "b:created", "b:enabled", "c:created", "c:enabled"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesBelowAndReactivatingEnables) {
    auto t = MakeTemplate(true);
    SceneObject* o = World().Instantiate(t.get());
    Frames(1);
    Take();
    o->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"a:disabled", "b:disabled", "c:disabled"}));
    Frames(1);
    EXPECT_EQ(Take(), Calls{});
    o->SetActive(true);
    // Only the enabled hooks run again; creation and start happen once in a behaviour's life. The
    // child comes back because its own active flag was never cleared.
    EXPECT_EQ(Take(), (Calls{"a:enabled", "b:enabled", "c:enabled"}));
}

TEST_F(LifecycleTest, ChildInactiveInsideActiveParentStaysUncreatedUntilActivated) {
    auto t = MakeTemplate(true, false);
    SceneObject* o = World().Instantiate(t.get());
    EXPECT_EQ(Take(), (Calls{"a:created", "a:enabled", "b:created", "b:enabled"}));
    o->GetTransform().GetChild(0)->GetSceneObject().SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c:created", "c:enabled"}));
}

TEST_F(LifecycleTest, EnablingAndDisablingABehaviour) {
    SceneObject* o = World().CreateObject("O");
    auto* r = o->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Calls{"r:created", "r:enabled"}));
    r->SetEnabled(false);
    // Disabling twice must run the hook once.
    r->SetEnabled(false);
    EXPECT_EQ(Take(), Calls{"r:disabled"});
    Frames(1);
    EXPECT_EQ(Take(), Calls{});  // a disabled behaviour neither starts nor runs
    r->SetEnabled(true);
    Frames(1);
    // The start was held back while the behaviour was disabled, so it comes now, after the enabled
    // hook and before the first frame hook.
    EXPECT_EQ(Take(), (Calls{"r:enabled", "r:started", "r:frame", "r:after"}));
}

TEST_F(LifecycleTest, DisabledBehaviourOnActiveObjectIsCreatedButNotEnabled) {
    SceneObject* o = World().CreateObject("O");
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    r->SetEnabled(false);
    o->SetActive(true);
    // Creation follows the object's activation whatever the behaviour's own flag says; that flag
    // holds back only the enabled hook.
    EXPECT_EQ(Take(), Calls{"r:created"});
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRunsDisabledThenDestroyed) {
    SceneObject* o = World().CreateObject("O");
    o->AddComponent<Recorder>();
    Handle<SceneObject> h = o;
    Frames(1);
    Take();
    World().Destroy(o);
    EXPECT_TRUE(h);  // still there until the frame ends
    EXPECT_EQ(Take(), Calls{});
    Frames(1);
    EXPECT_FALSE(h);
    // The object still gets both frame hooks of the frame in which it is destroyed; the other two
    // follow at that frame's end.
    EXPECT_EQ(Take(), (Calls{"r:frame", "r:after", "r:disabled", "r:destroyed"}));
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsForGameTime) {
    SceneObject* o = World().CreateObject("O");
    Handle<SceneObject> h = o;
    World().Destroy(o, 1.0f);
    Seconds(0.9f);
    EXPECT_TRUE(h);
    // Brings the total to about 1.1 seconds, past the delay of 1.0; the 0.9 before it fell short.
    Seconds(0.2f);
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, DestroyingAnObjectThatNeverRanRunsNoDestroyHook) {
    // With an inactive root the copies are never created, so there is nothing for a disabled or
    // destroyed hook to undo.
    auto t = MakeTemplate(false);
    SceneObject* o = World().Instantiate(t.get());
    World().Destroy(o);
    Frames(1);
    EXPECT_EQ(Take(), Calls{});
}

TEST_F(LifecycleTest, DestroyingAComponentOnly) {
    SceneObject* o = World().CreateObject("O");
    auto* r = o->AddComponent<Recorder>();
    Handle<Recorder> h = r;
    Frames(1);
    Take();
    World().Destroy(r);
    Frames(1);
    EXPECT_FALSE(h);
    // Destroying a component leaves its object alive.
    EXPECT_NE(Handle<SceneObject>(o).Get(), nullptr);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Take(), (Calls{"r:frame", "r:after", "r:disabled", "r:destroyed"}));
}

TEST_F(LifecycleTest, BehaviourAddedDuringAFrameStartsNextFrame) {
    class Spawner : public Behaviour {
    protected:
        void EachFrame() override {
            // The tag is set before AddComponent because the created and enabled hooks log inside
            // that call. The done flag limits this to one recorder, where each further frame would
            // add another.
            if (!done) { g_nextTag = "late"; GetSceneObject().AddComponent<Recorder>(); }
            done = true;
        }
        bool done = false;
    };
    SceneObject* o = World().CreateObject("O");
    o->AddComponent<Spawner>();
    Frames(1);
    // The starts of this frame were over when the recorder was added, so it gets no frame hook
    // either, not even the AfterFrame still to come.
    EXPECT_EQ(Take(), (Calls{"late:created", "late:enabled"}));
    Frames(1);
    EXPECT_EQ(Take(), (Calls{"late:started", "late:frame", "late:after"}));
}

TEST_F(LifecycleTest, BehaviourAddedInAStartedHookStartsInTheSameFrame) {
    class Adder : public Behaviour {
    protected:
        void WhenStarted() override { g_nextTag = "added"; GetSceneObject().AddComponent<Recorder>(); }
    };
    SceneObject* o = World().CreateObject("O");
    o->AddComponent<Adder>();
    Frames(1);
    // Unlike a behaviour added in EachFrame, this one arrives while starts are still being
    // handled, so it joins them and runs the whole frame.
    EXPECT_EQ(Take(), (Calls{"added:created", "added:enabled", "added:started", "added:frame", "added:after"}));
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyTheSurvivors) {
    World().SetSceneLoader([](const std::string& name, Engine::World& w) {
        if (name != "Next") throw KeyNotFoundError("no scene " + name);
        w.CreateObject("FromNext");
    });
    SceneObject* keep = World().CreateObject("Keep");
    SceneObject* lose = World().CreateObject("Lose");
    Handle<SceneObject> hKeep = keep, hLose = lose;
    World().SurviveSceneLoads(keep);
    auto op = World().LoadSceneAsync("Next");
    // LoadSceneAsync only queues the load; the next frame carries it out.
    EXPECT_FALSE(op->isDone);
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(hKeep);
    EXPECT_FALSE(hLose);
    EXPECT_EQ(World().ActiveScene().Name(), "Next");
    // The survivor is alive but not among the new scene's roots, hence one root and not two. An
    // ASSERT, because the next line indexes the list.
    ASSERT_EQ(World().ActiveScene().Roots().size(), 1u);
    EXPECT_EQ(World().ActiveScene().Roots()[0]->Name(), "FromNext");
}

TEST_F(LifecycleTest, FailedAsyncSceneLoadIsReportedNotThrown) {
    World().SetSceneLoader([](const std::string& name, Engine::World&) { throw KeyNotFoundError("no scene " + name); });
    auto op = World().LoadSceneAsync("Missing");
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    // The loader's exception does not escape from Frames: it ends up as the failed flag and a
    // single logged error.
    EXPECT_EQ(Logged().Count(LogLevel::Error), 1);
}

TEST_F(LifecycleTest, FindObjectOfTypeSeesActiveObjectsOnly) {
    SceneObject* a = World().CreateObject("A");
    a->AddComponent<Recorder>()->tag = "x";
    a->SetActive(false);
    EXPECT_EQ(World().FindObjectOfType<Recorder>(), nullptr);
    a->SetActive(true);
    EXPECT_NE(World().FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, AnIdleHookIsSkippedAndWokenInItsOwnPlaceInTheOrder) {
    std::vector<Napper*> n;
    for (const char* tag : {"a", "b", "c"}) {
        // These objects are live, so the tag has to be waiting before AddComponent constructs the
        // recorder.
        g_nextTag = tag;
        n.push_back(World().CreateObject(tag)->AddComponent<Napper>());
    }
    Frames(1);
    Take();
    // Runs one frame and keeps the EachFrame entries of all recorders, but of the AfterFrame
    // entries only b's, the one whose sleep is under test.
    auto frame = [&] {
        Frames(1);
        Calls frames;
        for (const std::string& c : Take())
            if (c.ends_with(":frame") || c == "b:after") frames.push_back(c);
        return frames;
    };

    n[1]->Nap(kEachFrameHook, true);
    EXPECT_EQ(frame(), (Calls{"a:frame", "c:frame", "b:after"}));  // only the hook set idle sleeps

    n[0]->onFrame = [&] { n[1]->Nap(kEachFrameHook, false); };  // woken ahead of its turn: runs now
    EXPECT_EQ(frame(), (Calls{"a:frame", "b:frame", "c:frame", "b:after"}));
    // Left in place, the step would wake b in each later frame and undo the next nap.
    n[0]->onFrame = nullptr;

    // Both hooks sleep, and c wakes them during EachFrame. The turn of b has passed there, so
    // b:frame waits for the next frame, but the AfterFrame calls are still to come and b:after
    // runs at once.
    n[1]->Nap(kEachFrameHook | kAfterFrameHook, true);
    n[2]->onFrame = [&] { n[1]->Nap(kEachFrameHook | kAfterFrameHook, false); };  // after its turn
    EXPECT_EQ(frame(), (Calls{"a:frame", "c:frame", "b:after"}));
    n[2]->onFrame = nullptr;
    EXPECT_EQ(frame(), (Calls{"a:frame", "b:frame", "c:frame", "b:after"}));  // before c, as always

    // Idle through the squeezing of the hook lists, which happens once most of their entries are gone.
    n[1]->Nap(kEachFrameHook, true);
    std::vector<SceneObject*> crowd;
    // Enough extra entries that destroying them empties most of each list: 100 of 103 go.
    for (int i = 0; i < 100; ++i) {
        g_nextTag = "x";
        crowd.push_back(World().CreateObject("x"));
        crowd.back()->AddComponent<Napper>();
    }
    EXPECT_EQ(frame().size(), 103u);  // a, c, 100 x and b:after
    for (SceneObject* o : crowd) World().Destroy(o);
    Frames(1);  // destroyed at its end; the lists are squeezed then
    Take();
    // After the squeeze b must still be asleep, and waking it must put it back between a and c,
    // not at the end.
    EXPECT_EQ(frame(), (Calls{"a:frame", "c:frame", "b:after"}));
    n[1]->Nap(kEachFrameHook, false);
    EXPECT_EQ(frame(), (Calls{"a:frame", "b:frame", "c:frame", "b:after"}));
}

}  // namespace
