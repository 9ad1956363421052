// Entity systems: matching at initialisation and through the registry's signals, per-entity bags,
// disabling, component systems and the order in which systems react.
#include <gtest/gtest.h>

#include "framework/ecs/systems_container.h"
#include "framework/ecs/systems_entity_disposable_extension.h"
#include "tests/framework/ecs/systems_probe.h"
#include "tests/support/engine_test.h"

// Runs probe systems through frames and compares the journal they write, so the order of the hooks
// is checked as well as their number. An entity reaches a system in one of two ways: through the
// snapshot taken when initialisation completes, where it is in the set before the hook runs, or
// through a later registry signal, where it is added after the hook. The "(in set)" suffix tells
// the two apart. Component changes made through the entity are seen at the end of a frame, while
// activating or deactivating its object acts at once. The last group walks component rows and
// compares them with plain entity lookups.
ENGINE_REFLECT(SysProbe::SAB, "SysProbe.SAB") {}
ENGINE_REFLECT(SysProbe::SAB2, "SysProbe.SAB2") {}
ENGINE_REFLECT(SysProbe::SAnotX, "SysProbe.SAnotX") {}
ENGINE_REFLECT(SysProbe::SCompA, "SysProbe.SCompA") {}
ENGINE_REFLECT(SysProbe::SKick, "SysProbe.SKick") {}
ENGINE_REFLECT(SysProbe::SWalkAB, "SysProbe.SWalkAB") {}

namespace {

using namespace Engine;
using namespace SysProbe;
using Journal = std::vector<std::string>;

class SystemsTest : public Testing::EngineTest {
protected:
    SystemsTest() {
        journal.clear();
        SAB::gateOpen = SAB2::gateOpen = SAnotX::gateOpen = SCompA::gateOpen = true;
    }
    ~SystemsTest() override { journal.clear(); }

    // Leaves the journal empty, so each expectation covers only what was written since the
    // previous call. A bare Take() drops entries a test does not care about.
    Journal Take() { return std::exchange(journal, {}); }

    template <class S>
    S* AddSystem(const std::string& objectName = "Systems") {
        return World().CreateObject(objectName)->AddComponent<S>();
    }
    // An entity whose components are added enabled, brought in at once; its registration update
    // comes at the end of the next frame.
    template <class... Cs>
    Entity* Spawn(const std::string& name) {
        SceneObject* o = World().CreateObject(name);
        // Kept inactive while components are added, so the entity does not enter the registry half
        // built; activating it at the end brings it in with its components attached. An empty pack
        // is allowed, as in Spawn<>("none"): the fold then does nothing.
        o->SetActive(false);
        auto* e = o->AddComponent<Entity>();
        (o->AddComponent<Cs>(), ...);
        o->SetActive(true);
        return e;
    }
};

TEST_F(SystemsTest, AnEntityRegisteredDuringOnSystemEnableIsMatchedByTheInitialisationSnapshot) {
    // Holds the system inside OnSystemEnable, so that the entity is registered and updated before
    // the system listens.
    SAB::gateOpen = false;
    auto* sys = AddSystem<SAB>();
    Entity* e = Spawn<CA, CB>("E1");
    Frames(2);  // registered, then updated to {A, B}: the system is not listening yet
    EXPECT_TRUE(e->HasEnabled(typeid(CB)));
    EXPECT_EQ(Take(), Journal{});
    EXPECT_FALSE(sys->IsInitialized());
    EXPECT_EQ(sys->updates + sys->fixedUpdates + sys->lateUpdates, 0);  // no per-frame hook while initialising

    SAB::gateOpen = true;
    Frames(1);
    EXPECT_TRUE(sys->IsInitialized());
    EXPECT_EQ(Take(), Journal{"SAB reg E1 (in set)"});
    // More frames must not register the entity a second time.
    Frames(3);
    EXPECT_EQ(Take(), Journal{});
    EXPECT_GT(sys->updates, 0);
    EXPECT_GT(sys->fixedUpdates, 0);
    EXPECT_GT(sys->lateUpdates, 0);
}

TEST_F(SystemsTest, GainingARequiredComponentMatchesAtTheEndOfThatFrameOnce) {
    auto* sys = AddSystem<SAB>();
    Entity* e = Spawn<CA>("E");
    // Lets the registry record {A} first, so that enabling B afterwards is a real change of the
    // set.
    Frames(1);
    e->EnableComponent<CB>();
    EXPECT_EQ(Take(), Journal{});
    Frames(1);
    EXPECT_EQ(Take(), Journal{"SAB reg E"});  // matched by the signal: added to the set after the hook
    EXPECT_TRUE(sys->AffectedEntities().Contains(e));
    Frames(2);
    EXPECT_EQ(Take(), Journal{});
}

TEST_F(SystemsTest, LosingARequiredComponentDisposesTheBagBeforeTheUnregisterHook) {
    auto* sys = AddSystem<SAB>();
    Entity* e = Spawn<CA, CB>("E");
    Frames(1);
    Take();
    e->DisableComponent<CB>();
    EXPECT_TRUE(sys->AffectedEntities().Contains(e));  // not before the end of the frame
    Frames(1);
    // The bag ends first, so whatever was tied to the entity's stay is already disposed when the
    // unregister hook runs.
    EXPECT_EQ(Take(), (Journal{"SAB bag E", "SAB unreg E"}));
    EXPECT_FALSE(sys->AffectedEntities().Contains(e));
}

TEST_F(SystemsTest, LeavingTheRegistryUnmatchesAtOnceJudgedOnTheLastSet) {
    auto* sys = AddSystem<SAB>();
    Entity* e = Spawn<CA, CB>("E");
    Frames(1);
    Take();
    // Disabling the component directly leaves the registry's recorded set at {A, B}. When the
    // object is deactivated before the next update, the system still treats the entity as matched
    // and runs its full unmatching.
    e->EComponent<CB>()->Disable();  // not yet seen by the registry
    e->GetSceneObject().SetActive(false);
    EXPECT_EQ(Take(), (Journal{"SAB bag E", "SAB unreg E"}));
    EXPECT_TRUE(sys->AffectedEntities().Empty());
}

TEST_F(SystemsTest, AReactivatedEntityIsMatchedAtOnceWithItsEarlierSet) {
    AddSystem<SAB>();
    Entity* e = Spawn<CA, CB>("E");
    Frames(1);
    e->GetSceneObject().SetActive(false);
    Take();
    e->GetSceneObject().SetActive(true);
    // Written before any frame runs: the registry still has {A, B} from the earlier stay. The
    // missing suffix shows that this is the signal path.
    EXPECT_EQ(Take(), Journal{"SAB reg E"});
    Frames(1);  // the update that follows finds it matched already
    EXPECT_EQ(Take(), Journal{});
}

TEST_F(SystemsTest, DestroyingAMatchedEntityEndsItsBag) {
    auto* sys = AddSystem<SAB>();
    Entity* e = Spawn<CA, CB>("E");
    Frames(1);
    Take();
    Engine::Destroy(&e->GetSceneObject());
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"SAB bag E", "SAB unreg E"}));
    EXPECT_TRUE(sys->AffectedEntities().Empty());
}

TEST_F(SystemsTest, DisablingAndEnablingRematchesWithoutUnregisterHooks) {
    auto* sys = AddSystem<SAB>();
    Spawn<CA, CB>("E1");
    Entity* e2 = Spawn<CA, CB>("E2");
    Frames(1);
    Take();

    sys->SetEnabled(false);
    // The system's own disable hook comes first, then the bags in matching order. Entities get no
    // unregister hook here, so cleanup that must also happen on disabling belongs in the bag.
    EXPECT_EQ(Take(), (Journal{"SAB disabled", "SAB bag E1", "SAB bag E2"}));
    EXPECT_TRUE(sys->AffectedEntities().Empty());
    EXPECT_TRUE(sys->IsInitialized());  // kept until the next enabling

    e2->DisableComponent<CB>();  // unseen while the system is off
    Frames(1);
    // The count is taken after one frame with the system off and compared after another, so
    // updates from before the disabling do not matter.
    const int updatesWhileOff = sys->updates;
    Frames(1);
    EXPECT_EQ(sys->updates, updatesWhileOff);
    EXPECT_EQ(Take(), Journal{});

    sys->SetEnabled(true);
    // Enabling takes a new snapshot, hence the suffix. E2 lost B in the meantime and is not
    // matched again.
    EXPECT_EQ(Take(), Journal{"SAB reg E1 (in set)"});
}

TEST_F(SystemsTest, DisablingDuringInitialisationAbandonsIt) {
    SAB::gateOpen = false;
    auto* sys = AddSystem<SAB>();
    Spawn<CA, CB>("E");
    Frames(1);
    // The system is still waiting at the gate. Its disable hook runs all the same, but opening the
    // gate later does not resume the abandoned initialisation.
    sys->SetEnabled(false);
    SAB::gateOpen = true;
    Frames(3);
    EXPECT_EQ(Take(), Journal{"SAB disabled"});
    EXPECT_FALSE(sys->IsInitialized());
    EXPECT_TRUE(sys->AffectedEntities().Empty());

    // A new enabling starts from scratch (the gate is open now, so it completes at once).
    sys->SetEnabled(true);
    EXPECT_TRUE(sys->IsInitialized());
    EXPECT_EQ(Take(), Journal{"SAB reg E (in set)"});
}

TEST_F(SystemsTest, SuitabilityNeedsEveryRequiredAndNoExcludedClass) {
    auto* sys = AddSystem<SAnotX>();
    struct Case {
        const char* name;
        Entity* entity;
        bool suited;
    };
    // SAnotX requires A and excludes X. "AX" shows that an excluded class outweighs a required
    // one, and "X" that lacking the excluded class is not the only condition.
    const Case cases[] = {
        {"none", Spawn<>("none"), false},
        {"A", Spawn<CA>("A"), true},
        {"AB", Spawn<CA, CB>("AB"), true},
        {"AX", Spawn<CA, CX>("AX"), false},
        {"X", Spawn<CX>("X"), false},
    };
    Frames(1);
    for (const auto& c : cases) {
        EXPECT_EQ(sys->IsEntitySuited(c.entity), c.suited) << c.name;
        // The direct question and the set kept through signals must agree for each case.
        EXPECT_EQ(sys->AffectedEntities().Contains(c.entity), c.suited) << c.name;
    }
    // A null entity is answered with false, not with an exception.
    EXPECT_FALSE(sys->IsEntitySuited(nullptr));

    cases[3].entity->DisableComponent<CX>();  // an excluded class going away matches the entity
    Take();
    Frames(1);
    EXPECT_EQ(Take(), Journal{"SAnotX reg AX"});
}

TEST_F(SystemsTest, DeclaredRequirementsAccumulateWithoutRepeats) {
    auto* sys = AddSystem<SAB2>();
    // SAB2 declares {A} and then {B, A}. The second A is dropped, which leaves A, B in order of
    // first appearance.
    ASSERT_EQ(sys->RequiredComponents().size(), 2u);
    EXPECT_EQ(*sys->RequiredComponents()[0], typeid(CA));
    EXPECT_EQ(*sys->RequiredComponents()[1], typeid(CB));
}

TEST_F(SystemsTest, SystemsReactInTheOrderTheirInitialisationsCompleted) {
    AddSystem<SAB>();
    AddSystem<SAB2>();
    Spawn<CA, CB>("E1");
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"SAB reg E1", "SAB2 reg E1"}));

    // Created first but initialised last: reacts last.
    for (auto* s : SystemsContainer::Instance()->CatalogedSystems()) Engine::Destroy(s);
    // Lets the old systems go before new ones of the same classes are added; otherwise those would
    // count as second instances and stay out of the catalogue.
    Frames(1);
    SAB::gateOpen = false;
    AddSystem<SAB>("Late");
    // Its gate is open, so it finishes initialising inside this call while "Late" is still
    // waiting.
    AddSystem<SAB2>("Early");
    Frames(1);
    SAB::gateOpen = true;
    Frames(1);
    // E1 is still there and was matched by both new systems' snapshots; those entries are not part
    // of the check.
    Take();
    Spawn<CA, CB>("E2");
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"SAB2 reg E2", "SAB reg E2"}));
}

TEST_F(SystemsTest, AComponentSystemFollowsItsComponentOnEntitiesWithTheExtraClass) {
    auto* sys = AddSystem<SCompA>();
    ASSERT_EQ(sys->RequiredComponents().size(), 2u);
    EXPECT_EQ(*sys->RequiredComponents()[0], typeid(CB));  // the declaration first, then T
    EXPECT_EQ(*sys->RequiredComponents()[1], typeid(CA));

    Entity* onlyA = Spawn<CA>("OnlyA");
    Entity* both = Spawn<CA, CB>("Both");
    Frames(1);
    // No suffix: like entities matched by a signal, the component joins the set only after its
    // hook. OnlyA lacks B and is not reported.
    EXPECT_EQ(Take(), Journal{"SCompA comp reg Both"});
    ASSERT_EQ(sys->AffectedComponents().Count(), 1u);
    EXPECT_TRUE(sys->AffectedComponents().Contains(both->EComponent<CA>()));
    EXPECT_FALSE(sys->AffectedComponents().Contains(onlyA->EComponent<CA>()));

    both->DisableComponent<CB>();
    Frames(1);
    // No suffix here either: the component has already left the set when the unregister hook runs.
    EXPECT_EQ(Take(), Journal{"SCompA comp unreg Both"});
    EXPECT_TRUE(sys->AffectedComponents().Empty());
}

TEST_F(SystemsTest, ADestroyedComponentLeavesTheComponentSystemAtOnce) {
    auto* sys = AddSystem<SCompA>();
    Entity* e = Spawn<CA, CB>("E");
    Frames(1);
    Take();
    // Only the component is destroyed, not the entity. The two sets therefore change at different
    // times: the component set when the component goes, the entity set with the entity's next
    // update.
    Engine::Destroy(e->EComponent<CA>());
    Frames(1);  // destroyed at the end of this frame; the entity's update follows next frame
    EXPECT_TRUE(sys->AffectedComponents().Empty());
    EXPECT_TRUE(sys->AffectedEntities().Contains(e));
    Frames(1);
    EXPECT_FALSE(sys->AffectedEntities().Contains(e));
    EXPECT_EQ(Take(), Journal{});  // no component left to hand to OnComponentUnregistered
}

TEST_F(SystemsTest, EntityDisposablesEndWithTheEntitysStayAndAreIgnoredForOthers) {
    auto* sys = AddSystem<SAB>();
    Entity* matched = Spawn<CA, CB>("M");
    Entity* other = Spawn<CA>("O");
    Frames(1);
    int endedMatched = 0, endedOther = 0;
    auto a = Disposable::Create([&] { ++endedMatched; });
    auto b = Disposable::Create([&] { ++endedOther; });
    // The extension returns the same disposable it was given, not a copy.
    EXPECT_EQ(&SystemsEntityDisposableExtension::AddToEntityDisposable(a, sys, matched), &a);
    // This entity has only A and is not matched, so the call has no effect.
    SystemsEntityDisposableExtension::AddToEntityDisposable(b, sys, other);
    matched->DisableComponent<CA>();
    Frames(1);
    EXPECT_EQ(endedMatched, 1);
    // Disabling ends the bags of matched entities, so a disposable kept for the other entity would
    // be counted here.
    sys->SetEnabled(false);
    EXPECT_EQ(endedOther, 0);  // neither kept nor disposed
}

TEST_F(SystemsTest, TheExtensionNamesTheFirstNullArgument) {
    auto* sys = AddSystem<SAB>();
    Entity* e = Spawn<CA>("E");
    // Nothing() is a real disposable that passes the null check, whereas a default-constructed one
    // counts as null.
    const Disposable some = Disposable::Nothing();
    struct Case {
        Disposable disposable;
        OnEntitySystem* system;
        Entity* entity;
        const char* param;
    };
    // Arguments are checked in the order disposable, system, entity. Rows with several nulls pin
    // this down: with all three missing, the disposable is the one named.
    const Case cases[] = {
        {Disposable{}, sys, e, "disposable"},
        {Disposable{}, nullptr, nullptr, "disposable"},
        {some, nullptr, e, "system"},
        {some, nullptr, nullptr, "system"},
        {some, sys, nullptr, "entity"},
    };
    for (const auto& c : cases) {
        try {
            SystemsEntityDisposableExtension::AddToEntityDisposable(c.disposable, c.system, c.entity);
            ADD_FAILURE() << "no failure for " << c.param;
        } catch (const ArgumentNullError& error) {
            EXPECT_EQ(error.ParamName(), c.param);
        }
    }
}

TEST_F(SystemsTest, AnEntityThatLeavesInsideItsOwnRegistrationHookIsNotKept) {
    // Covers both ways of matching. The snapshot round creates the entity before the system, the
    // signal round the system before the entity.
    for (bool matchedBySnapshot : {true, false}) {
        SKick* sys = nullptr;
        if (!matchedBySnapshot) sys = AddSystem<SKick>("Kick");
        Entity* e = Spawn<CX>("E");
        Frames(1);
        if (matchedBySnapshot) sys = AddSystem<SKick>("Kick");
        const std::string reg = matchedBySnapshot ? "SKick reg E (in set)" : "SKick reg E";
        // SKick's hook writes "reg" and fills the bag before it deactivates the object, so the bag
        // and unregister entries appear while that hook is still running. On the signal path the
        // entity must then not be added to the set once the hook returns.
        EXPECT_EQ(Take(), (Journal{reg, "SKick bag E", "SKick unreg E"})) << matchedBySnapshot;
        EXPECT_TRUE(sys->AffectedEntities().Empty()) << matchedBySnapshot;
        // Both objects go before the second round, which uses the same names and a new SKick. The
        // Take() below drops what this teardown writes.
        Engine::Destroy(&e->GetSceneObject());
        Engine::Destroy(&sys->GetSceneObject());
        Frames(1);
        Take();
    }
}

// ---- walks over the matched entities' rows

TEST_F(SystemsTest, AWalkHandsOverWhatTheLookupsFindThroughJoinsLeavesAndSqueezedHoles) {
    auto* sys = AddSystem<SWalkAB>();
    std::vector<Entity*> entities;
    for (int i = 0; i < 40; ++i) entities.push_back(Spawn<CA, CB>("E" + std::to_string(i)));
    Frames(1);
    EXPECT_EQ(sys->Walk().size(), 40u);
    // Most leave, so that the joins after squeeze the holes out; a few come back, later in the order.
    for (int i = 0; i < 30; ++i) entities[i]->DisableComponent<CB>();
    Frames(1);
    // 40 joined, 30 left, 5 return and 20 are new, so 35 rows are expected.
    for (int i = 0; i < 5; ++i) entities[i]->EnableComponent<CB>();
    for (int i = 0; i < 20; ++i) Spawn<CA, CB>("F" + std::to_string(i));
    Frames(1);
    const auto walked = sys->Walk();
    EXPECT_EQ(walked.size(), 35u);
    // Compares entity and component pointers as well as their order, since LookedUp follows the
    // matching order of AffectedEntities.
    EXPECT_EQ(walked, sys->LookedUp());
}

TEST_F(SystemsTest, AWalkSkipsADestroyedComponentAtOnceAndHandsOverItsReplacement) {
    auto* sys = AddSystem<SWalkAB>();
    Entity* gone = Spawn<CA, CB>("Gone");
    Entity* replaced = Spawn<CA, CB>("Replaced");
    Frames(1);
    ASSERT_EQ(sys->Walk().size(), 2u);

    // Each entity loses a different one of the two required classes, so a row lacking either must
    // be skipped.
    Engine::Destroy(gone->EComponent<CA>());
    Engine::Destroy(replaced->EComponent<CB>());
    EXPECT_EQ(sys->Walk().size(), 2u);  // asked to go, not gone yet: the lookups still find them too
    Frames(1);  // freed at the end of this frame; the entities leave only at the end of the next
    ASSERT_TRUE(sys->AffectedEntities().Contains(gone));
    EXPECT_TRUE(sys->Walk().empty());  // under ASan a freed component handed over would fail here

    // The replacement shows up in the walk at once, without a frame in between, because the entity
    // never left the set.
    CB* replacement = replaced->AddEComponent<CB>();
    const auto walked = sys->Walk();
    ASSERT_EQ(walked.size(), 1u);
    EXPECT_EQ(walked[0].entity, replaced);
    EXPECT_EQ(walked[0].b, replacement);
    Frames(1);
    EXPECT_FALSE(sys->AffectedEntities().Contains(gone));
    EXPECT_EQ(sys->Walk(), sys->LookedUp());
}

TEST_F(SystemsTest, AWalkMissesEntitiesThatLeaveDuringItAndSurvivesTheSystemBeingDisabled) {
    auto* sys = AddSystem<SWalkAB>();
    Entity* first = Spawn<CA, CB>("First");
    Entity* second = Spawn<CA, CB>("Second");
    Frames(1);
    sys->visit = [&](Entity& e) {
        // First was matched earlier and is visited earlier, so Second leaves before the walk
        // reaches it and must not be handed over.
        if (&e == first) second->GetSceneObject().SetActive(false);
    };
    auto walked = sys->Walk();
    ASSERT_EQ(walked.size(), 1u);
    EXPECT_EQ(walked[0].entity, first);

    // Reactivating matches Second again at once, so two rows are present when the next walk
    // starts. The first visit disables the system, and only the row already handed over is
    // counted.
    second->GetSceneObject().SetActive(true);
    sys->visit = [&](Entity&) { sys->SetEnabled(false); };
    EXPECT_EQ(sys->Walk().size(), 1u);  // every row left with the system's entities
    // Cleared before the final walks, which would otherwise disable the system again.
    sys->visit = nullptr;
    sys->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(sys->Walk(), sys->LookedUp());
    EXPECT_EQ(sys->Walk().size(), 2u);
}

TEST_F(SystemsTest, AWalkOverAClassTheSystemDoesNotRequireIsRefused) {
    auto* sys = AddSystem<SWalkAB>();
    // The entity does carry X, so the refusal comes from the system not requiring that class, not
    // from a lack of matching rows.
    Spawn<CA, CB, CX>("E");
    Frames(1);
    EXPECT_THROW(sys->WalkX(), Engine::InvalidOperationError);
}

}  // namespace
