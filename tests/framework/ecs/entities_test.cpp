// Entities, their components and the registry's three announcements.
#include <gtest/gtest.h>

#include "framework/ecs/entities_container.h"
#include "tests/support/engine_test.h"

namespace EcsProbe {
using Trevalo::Core::ECS::EntityComponent;
// Follows entities through the registry's announcements: the fixture records each one with the
// object's name and the components enabled at that moment, and the tests compare that list after
// every step. Activating or deactivating an object is announced at once, while component changes
// are gathered and told as one update at the end of the frame, so most tests change something, run
// a frame and then call Take. The small classes here are probes that a test can tell apart by
// their exact type. One of them writes to a journal shared by the whole program, which has to be
// cleared around its use.
class CA : public EntityComponent<CA> {};
class CB : public EntityComponent<CB> {};
class CX : public EntityComponent<CX> {};
// Its EntityComponent base is the one made for CA, which makes it the probe for lookups that must
// not mistake a subclass for its parent.
class CSub : public CA {};
// Each N yields a separate class, so a test can get a dozen component types from one definition.
template <int N>
class CNumbered : public EntityComponent<CNumbered<N>> {};
// Declares two engine entry points itself: reported, still works.
class CRude : public EntityComponent<CRude> {
    ENGINE_REFLECTED(CRude)
protected:
    void EachFrame() override {}
    void WhenEnabled() override {}
};
// Writes its hooks into a journal, with what it sees at that moment.
inline std::vector<std::string> hookJournal;
// Records the order of the hooks and what each can already rely on, such as the owning entity or
// the state of the disposable bag.
class CHooked : public EntityComponent<CHooked> {
protected:
    void OnComponentCreation() override { hookJournal.push_back("creation"); }
    void OnComponentEnable() override {
        hookJournal.push_back(std::string("enable, entity ") + (Entity() ? "known" : "unknown"));
        // Added on every enable, because the bag is emptied again each time the component is
        // disabled.
        LifetimeDisposables.Add(Engine::Disposable::Create([] { hookJournal.push_back("lifetime ended"); }));
    }
    // A count of 0 here shows that the bag was emptied before this hook ran.
    void OnComponentDisable() override { hookJournal.push_back("disable, bag " + std::to_string(LifetimeDisposables.Count())); }
};
}  // namespace EcsProbe

// This registered name, and not the C++ one, is what the error messages print.
ENGINE_REFLECT(EcsProbe::CRude, "EcsProbe.CRude") {}

namespace {

using namespace Engine;
using namespace Trevalo::Core::ECS;
using EcsProbe::CA;
using EcsProbe::CB;
using EcsProbe::CX;

class EntitiesTest : public Testing::EngineTest {
protected:
    // Subscribes before a test creates its first object, so no registration is missed.
    EntitiesTest() {
        auto* r = EntitiesContainer::Instance();
        r->EntityRegistered.Subscribe([this](Entity* e) { events.push_back("registered:" + e->GetSceneObject().Name() + Set(e)); }).AddTo(bag);
        r->EntityRegistrationUpdated.Subscribe([this](Entity* e) { events.push_back("updated:" + e->GetSceneObject().Name() + Set(e)); }).AddTo(bag);
        r->EntityUnregistered.Subscribe([this](Entity* e) { events.push_back("unregistered:" + e->GetSceneObject().Name() + Set(e)); }).AddTo(bag);
    }
    // Tests the classes in a fixed order, so the text does not depend on the order in which
    // components were added: A and X always read {AX}.
    static std::string Set(Entity* e) {
        std::string s = "{";
        if (e->HasEnabled(typeid(CA))) s += "A";
        if (e->HasEnabled(typeid(CB))) s += "B";
        if (e->HasEnabled(typeid(CX))) s += "X";
        return s + "}";
    }
    // Hands over the list and leaves it empty, so each comparison sees only what happened since
    // the last one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    // An inactive object with Entity, A (enabled) and B (disabled); activate to bring it in.
    SceneObject* MakeEntity(const std::string& name) {
        SceneObject* o = World().CreateObject(name);
        // Deactivated before the components go on, so nothing registers until the test activates
        // the object.
        o->SetActive(false);
        o->AddComponent<Entity>();
        o->AddComponent<CA>();
        o->AddComponent<CB>()->SetEnabled(false);
        return o;
    }
    std::vector<std::string> events;
    // Declared after events and therefore destroyed before it, which matters because the
    // subscribers write to that vector.
    SubscriptionBag bag;
};

using Events = std::vector<std::string>;

TEST_F(EntitiesTest, NewEntityRegistersEmptyThenUpdatesOnceAtTheEndOfItsFirstFrame) {
    SceneObject* o = MakeEntity("E");
    o->SetActive(true);
    // The set is still empty: components count only from the end of the frame, although A is
    // already enabled.
    EXPECT_EQ(Take(), Events{"registered:E{}"});
    Frames(1);
    EXPECT_EQ(Take(), Events{"updated:E{A}"});
    Frames(3);
    EXPECT_EQ(Take(), Events{});
}

TEST_F(EntitiesTest, AComponentWithoutEntityAddsOneWhenItFirstStarts) {
    SceneObject* o = World().CreateObject("Lone");
    o->AddComponent<CA>();
    // Adding the component alone does not create the Entity; that happens in the first frame.
    EXPECT_EQ(o->GetComponent<Entity>(), nullptr);
    Frames(1);
    auto* e = o->GetComponent<Entity>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(o->GetComponent<CA>()->Entity(), e);
    EXPECT_EQ(Take(), (Events{"registered:Lone{}", "updated:Lone{A}"}));
}

TEST_F(EntitiesTest, DisableThenEnableInOneFrameGivesOneUpdate) {
    SceneObject* o = MakeEntity("E");
    o->SetActive(true);
    Frames(1);
    Take();
    auto* e = o->GetComponent<Entity>();
    e->DisableComponent<CA>();
    e->EnableComponent<CA>();
    Frames(1);
    // The set ends as it began, yet the two changes still produce an update, and only one.
    EXPECT_EQ(Take(), Events{"updated:E{A}"});
}

TEST_F(EntitiesTest, EnablingAnAbsentComponentAddsItAndCountsItFromTheEndOfItsFirstFrame) {
    SceneObject* o = MakeEntity("E");
    o->SetActive(true);
    Frames(1);
    Take();
    auto* e = o->GetComponent<Entity>();
    e->EnableComponent<CX>();
    ASSERT_NE(e->EComponent<CX>(), nullptr);
    // The component can be looked up straight away but is not counted as enabled before the frame
    // ends.
    EXPECT_FALSE(e->HasEnabled(typeid(CX)));
    Frames(1);
    EXPECT_EQ(Take(), Events{"updated:E{AX}"});
}

TEST_F(EntitiesTest, DeactivatingUnregistersAndReactivatingRegistersWithTheEarlierSet) {
    SceneObject* o = MakeEntity("E");
    o->SetActive(true);
    Frames(1);
    Take();
    o->SetActive(false);
    o->SetActive(false);
    // The second SetActive(false) changes nothing and must not announce anything.
    EXPECT_EQ(Take(), Events{"unregistered:E{A}"});
    o->SetActive(true);
    // Unlike a first registration, this one carries {A} at once, because the entity kept its set
    // while inactive.
    EXPECT_EQ(Take(), Events{"registered:E{A}"});
    Frames(1);
    EXPECT_EQ(Take(), Events{"updated:E{A}"});
}

TEST_F(EntitiesTest, ComponentsAddedBehindTheEntitysBackAreNotPartOfIt) {
    SceneObject* o = MakeEntity("E");
    o->SetActive(true);
    Frames(1);
    // Goes through the scene object after the entity has started, and not through the entity's own
    // EnableComponent or AddEComponent, so the entity never takes it up.
    o->AddComponent<CX>();
    Frames(2);
    auto* e = o->GetComponent<Entity>();
    EXPECT_EQ(e->EComponent<CX>(), nullptr);
    EXPECT_FALSE(e->HasEnabled(typeid(CX)));
}

TEST_F(EntitiesTest, LookupIsByExactClass) {
    SceneObject* o = World().CreateObject("E");
    // Added before the entity's first frame, so it is picked up, in contrast to a component added
    // later in this way.
    o->AddComponent<EcsProbe::CSub>();
    o->AddComponent<Entity>();
    Frames(1);
    auto* e = o->GetComponent<Entity>();
    EXPECT_EQ(e->EComponent<CA>(), nullptr);
    EXPECT_NE(e->EComponent<EcsProbe::CSub>(), nullptr);
}

TEST_F(EntitiesTest, EveryComponentOfALargeEntityIsFoundCountedAndKeptUnique) {
    // More classes than an entity keeps in itself: the later ones live apart and must behave alike.
    SceneObject* o = World().CreateObject("E");
    o->AddComponent<Entity>();
    auto* e = o->GetComponent<Entity>();
    const auto all = [&]<int... N>(std::integer_sequence<int, N...>) {
        // The braces evaluate the calls from left to right, so all[N] is the component of class
        // CNumbered<N>, for N from 0 to 11.
        return std::vector<EntityComponent<>*>{e->AddEComponent<EcsProbe::CNumbered<N>>()...};
    }(std::make_integer_sequence<int, 12>{});
    // Number 10 is one of the late additions, so switching it off tests a component stored apart;
    // 0 and 11 must stay enabled.
    e->EComponent<EcsProbe::CNumbered<10>>()->SetEnabled(false);
    Frames(1);
    const auto found = [&]<int... N>(std::integer_sequence<int, N...>) {
        return std::vector<EntityComponent<>*>{e->EComponent<EcsProbe::CNumbered<N>>()...};
    }(std::make_integer_sequence<int, 12>{});
    EXPECT_EQ(found, all);
    EXPECT_TRUE(e->HasEnabled(typeid(EcsProbe::CNumbered<0>)));
    EXPECT_TRUE(e->HasEnabled(typeid(EcsProbe::CNumbered<11>)));
    EXPECT_FALSE(e->HasEnabled(typeid(EcsProbe::CNumbered<10>)));
    EXPECT_EQ(e->EComponent<CA>(), nullptr);
    // Adding a class the entity already has returns the existing component.
    EXPECT_EQ(e->AddEComponent<EcsProbe::CNumbered<11>>(), all[11]);  // no second one of a class
}

TEST_F(EntitiesTest, RegistryIgnoresUnknownEntities) {
    // Never activated, so the registry does not know this entity and both calls below must pass
    // without an announcement.
    SceneObject* o = MakeEntity("E");
    auto* e = o->GetComponent<Entity>();
    EntitiesContainer::Instance()->UnregisterEntity(e);
    EntitiesContainer::Instance()->UpdateEntityRegistration(e);
    EXPECT_EQ(Take(), Events{});
}

TEST_F(EntitiesTest, GetAllEntitiesSeesOnlyRegisteredEntitiesWithTheComponentEnabledAtTheLastUpdate) {
    SceneObject* a = MakeEntity("A1");
    SceneObject* b = MakeEntity("B1");
    SceneObject* c = MakeEntity("C1");
    a->SetActive(true);
    b->SetActive(true);
    c->SetActive(true);
    b->GetComponent<CA>()->Disable();
    Frames(1);
    c->SetActive(false);
    a->GetComponent<CB>()->Enable();  // not seen until the end of the frame
    auto withA = CA::GetAllEntities();
    // Only A1 is left: B1 had its A disabled before the update, and C1 was unregistered when it
    // was deactivated.
    ASSERT_EQ(withA.size(), 1u);
    EXPECT_EQ(&withA[0]->GetSceneObject(), a);
    EXPECT_TRUE(CB::GetAllEntities().empty());
    Frames(1);
    EXPECT_EQ(CB::GetAllEntities().size(), 1u);
}

TEST_F(EntitiesTest, AComponentDeclaringEntryPointsIsReportedOncePerMethodAndInstance) {
    World().CreateObject("R1")->AddComponent<EcsProbe::CRude>();
    World().CreateObject("R2")->AddComponent<EcsProbe::CRude>();
    auto errors = Logged().Texts(LogLevel::Error);
    // Two instances with two declared methods each make four errors, logged without any frame
    // having run.
    ASSERT_EQ(errors.size(), 4u);
    // WhenEnabled is reported first, although the class declares EachFrame before it.
    EXPECT_EQ(errors[0], "[EntityComponent]: Prohibited method declared! EntityComponent = EcsProbe.CRude; methodName = WhenEnabled");
    EXPECT_EQ(errors[1], "[EntityComponent]: Prohibited method declared! EntityComponent = EcsProbe.CRude; methodName = EachFrame");
}

TEST_F(EntitiesTest, ComponentHooksRunInLifecycleOrderAndTheBagEndsBeforeTheDisableHook) {
    EcsProbe::hookJournal.clear();
    SceneObject* o = World().CreateObject("H");
    // No Entity is added here, which is why the first enable finds it unknown; by the later Enable
    // the first frame has supplied one.
    o->AddComponent<EcsProbe::CHooked>();
    Frames(1);
    auto* c = o->GetComponent<EcsProbe::CHooked>();
    c->Disable();
    c->Disable();
    c->Enable();
    // The repeated Disable leaves no entry, and the second enable's own disposable has not ended
    // yet at this point.
    EXPECT_EQ(EcsProbe::hookJournal, (std::vector<std::string>{"creation", "enable, entity unknown", "lifetime ended", "disable, bag 0", "enable, entity known"}));
    EcsProbe::hookJournal.clear();
}

TEST_F(EntitiesTest, ADestroyedComponentStopsCountingAndItsClassCanBeAddedAgain) {
    SceneObject* o = MakeEntity("E");
    o->SetActive(true);
    Frames(1);
    auto* e = o->GetComponent<Entity>();
    Destroy(e->EComponent<CA>());
    Frames(2);  // destroyed at the end of the first frame, counted out at the end of the second
    EXPECT_EQ(e->EComponent<CA>(), nullptr);
    EXPECT_FALSE(e->HasEnabled(typeid(CA)));
    // Drops the announcements of the removal, so the last check sees only the new component's.
    Take();

    // Works only because the destroyed component was counted out; otherwise the entity would still
    // hold one of this class.
    auto* again = e->AddEComponent<CA>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(e->EComponent<CA>(), again);
    Frames(1);
    EXPECT_EQ(Take(), Events{"updated:E{A}"});
}

TEST_F(EntitiesTest, DisablingAnAbsentComponentDoesNothing) {
    SceneObject* o = MakeEntity("E");
    o->SetActive(true);
    Frames(1);
    Take();
    o->GetComponent<Entity>()->DisableComponent<CX>();
    Frames(1);
    // EnableComponent would have created the missing component; disabling must neither add it nor
    // cause an update.
    EXPECT_EQ(o->GetComponent<Entity>()->EComponent<CX>(), nullptr);
    EXPECT_EQ(Take(), Events{});
}

}  // namespace
