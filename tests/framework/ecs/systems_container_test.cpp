// The systems catalogue: duplicates, tags, automatic creation, initialisation waits, the checks a
// system reports (prohibited entry points, missing required systems) and the declarations.
#include <gtest/gtest.h>

#include "framework/ecs/systems.h"
#include "tests/framework/ecs/systems_probe.h"
#include "tests/support/engine_test.h"

// Checks which system the catalogue gives for a class, when the initialisation waits finish and
// which errors a system logs about itself. Tests add probe systems to scene objects, then read the
// container or the captured log. Anything that waits on a gate or on destruction needs a frame to
// run before its result can be checked. The last two tests use declarations alone and create no
// system. The class list below is built at namespace scope, so it is filled before a test asks for
// automatic creation.
ENGINE_REFLECT(SysProbe::SRude, "SysProbe.SRude") {}
ENGINE_REFLECT(SysProbe::SNeedy, "SysProbe.SNeedy") {}
ENGINE_REFLECT(SysProbe::STagA, "SysProbe.STagA") {}
ENGINE_REFLECT(SysProbe::STagB, "SysProbe.STagB") {}
ENGINE_REFLECT(SysProbe::SAutoFirst, "SysProbe.SAutoFirst") {}
ENGINE_REFLECT(SysProbe::SPlain, "SysProbe.SPlain") {}
ENGINE_REFLECT(SysProbe::SAutoSecond, "SysProbe.SAutoSecond") {}

namespace {

// The program's list, in the order automatic creation follows.
[[maybe_unused]] const bool listed = Trevalo::Core::ECS::SystemClasses::Register<SysProbe::SAutoFirst, SysProbe::SPlain, SysProbe::SAutoSecond>();

using namespace Engine;
using namespace SysProbe;

class SystemsContainerTest : public Testing::EngineTest {
protected:
    SystemsContainerTest() {
        journal.clear();
        // Gates are static, one per probe class, so they outlive a test. One left closed would
        // keep the next test's system waiting in OnSystemEnable.
        SAB::gateOpen = STagA::gateOpen = STagB::gateOpen = true;
    }
    ~SystemsContainerTest() override { journal.clear(); }

    // Each call makes a new object, so two calls with the same class give two separate instances
    // on different objects.
    template <class S>
    S* AddSystem(const std::string& objectName = "Systems") {
        return World().CreateObject(objectName)->AddComponent<S>();
    }
    SystemsContainer& Container() { return *SystemsContainer::Instance(); }
    std::vector<std::string> Errors() { return capture->Texts(LogLevel::Error); }
};

TEST_F(SystemsContainerTest, ASecondSystemOfAClassIsLoggedAndLeftOutOfTheCatalogue) {
    auto* first = AddSystem<SAB>("First");
    auto* second = AddSystem<SAB>("Second");
    EXPECT_EQ(Errors(), std::vector<std::string>{"[SystemsContainer]: Couldn't add system to catalog SysProbe.SAB -> Second! Another instance of this system is already added."});
    EXPECT_EQ(Container().GetSystem<SAB>(), first);
    EXPECT_TRUE(second->IsInitialized());  // it still runs
}

TEST_F(SystemsContainerTest, DestroyingEitherOfTwoSystemsOfAClassRemovesTheClassEntry) {
    // Index 0 is the catalogued system and index 1 the one that was left out. The entry goes by
    // class, so destroying either one empties it, even though the other system still exists.
    for (int destroyed : {0, 1}) {
        SAB* systems[] = {AddSystem<SAB>("First"), AddSystem<SAB>("Second")};
        Engine::Destroy(systems[destroyed]);
        Frames(1);
        EXPECT_FALSE(Container().CheckIfSystemCataloged(typeid(SAB))) << destroyed;
        // Removes the survivor too, so the second round starts with no SAB in the world.
        Engine::Destroy(systems[1 - destroyed]);
        Frames(1);
    }
}

TEST_F(SystemsContainerTest, CataloguingNothingFails) {
    // Caught by hand because the parameter name is checked as well as the type. ADD_FAILURE is
    // reached only when nothing is thrown.
    try {
        Container().AddSystemToCatalog(nullptr, typeid(SAB));
        ADD_FAILURE();
    } catch (const ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "system");
    }
}

TEST_F(SystemsContainerTest, EnabledCheckNeedsACataloguedEnabledSystem) {
    EXPECT_FALSE(Container().CheckIfSystemEnabled(typeid(SAB)));
    auto* sys = AddSystem<SAB>();
    EXPECT_TRUE(Container().CheckIfSystemEnabled(typeid(SAB)));
    sys->SetEnabled(false);
    // Being catalogued and being enabled are separate: switching a system off leaves its entry in
    // place.
    EXPECT_FALSE(Container().CheckIfSystemEnabled(typeid(SAB)));
    EXPECT_TRUE(Container().CheckIfSystemCataloged(typeid(SAB)));
}

TEST_F(SystemsContainerTest, TagsSwitchSystemsByExactMatch) {
    auto* a = AddSystem<STagA>();
    auto* b = AddSystem<STagB>();
    auto* plain = AddSystem<SAB>();
    // STagA declares "combat" twice and "Combat" once. The repeat is dropped, but tags differing
    // in case stay distinct.
    EXPECT_EQ(a->Tags(), (std::vector<std::string>{"combat", "Combat"}));
    auto enabled = [&] { return std::vector<bool>{a->Enabled(), b->Enabled(), plain->Enabled()}; };

    Systems::DisableSystemsWithTag("combat");
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));
    // Only STagA carries "Combat", so STagB stays off although both were disabled through
    // "combat".
    ESystems::EnableSystemsWithTag("Combat");
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, true}));
    ESystems::DisableAllRegisteredSystems();
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
    Systems::EnableAllRegisteredSystems();
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
    Systems::DisableSystemsWithTag("COMBAT");
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
}

TEST_F(SystemsContainerTest, AutomaticCreationFollowsTheListAndSkipsCataloguedClasses) {
    auto* placed = AddSystem<SAutoSecond>("Level");
    ESystems::CreateAutomaticSystems();
    // SPlain is on the list too but does not declare RegisterAutomatically, so it is passed over
    // without a message.
    EXPECT_EQ(capture->Texts(LogLevel::Info), std::vector<std::string>{"System SysProbe.SAutoSecond is already registered."});

    auto* created = Container().GetSystem<SAutoFirst>();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(&created->GetSceneObject(), &Container().GetSceneObject());
    EXPECT_TRUE(created->IsInitialized());  // created and enabled inside the call
    EXPECT_EQ(Container().GetSystem<SAutoSecond>(), placed);
    EXPECT_FALSE(Container().CheckIfSystemCataloged(typeid(SPlain)));
    // The order is that of cataloguing, not of the list: SAutoSecond is listed last but was placed
    // before the call.
    EXPECT_EQ(Container().CatalogedSystems(), (std::vector<BaseSystem*>{placed, created}));
}

TEST_F(SystemsContainerTest, AllSystemsInitializationWaitsForAFirstSystemAndItsInitialisation) {
    // With an empty catalogue the wait stays pending instead of succeeding at once.
    Task<> wait = ESystems::AllSystemsInitialization();
    Frames(3);
    EXPECT_FALSE(wait.IsCompleted());
    SAB::gateOpen = false;
    AddSystem<SAB>();
    Frames(2);
    EXPECT_FALSE(wait.IsCompleted());
    SAB::gateOpen = true;
    // One frame is enough for both steps: the gate is checked again, the system finishes and the
    // wait sees it.
    Frames(1);
    EXPECT_TRUE(wait.IsSucceeded());
}

TEST_F(SystemsContainerTest, TagAndClassWaitsLookOnlyAtTheirSystems) {
    STagA::gateOpen = false;
    auto* tagged = AddSystem<STagA>();
    AddSystem<SAB>();
    Task<> byTag = Systems::SystemsWithTagInitialization("combat");
    Task<> byClass = Systems::SystemInitialization<SAB>();
    // No STagB exists yet, so this wait has to last until one is added and initialised.
    Task<> missing = Systems::SystemInitialization<STagB>();
    EXPECT_TRUE(byClass.IsSucceeded());  // already initialised: at once
    Frames(2);
    EXPECT_FALSE(byTag.IsCompleted());
    STagA::gateOpen = true;
    Frames(1);
    EXPECT_TRUE(tagged->IsInitialized());
    EXPECT_TRUE(byTag.IsSucceeded());
    EXPECT_FALSE(missing.IsCompleted());
    AddSystem<STagB>();
    Frames(1);
    EXPECT_TRUE(missing.IsSucceeded());
}

TEST_F(SystemsContainerTest, AWaitSkipsASystemDestroyedBeforeItsInitialisation) {
    SAB::gateOpen = false;
    auto* sys = AddSystem<SAB>();
    Task<> wait = Systems::SystemInitialization<SAB>();
    // Destroying the object takes its system along while the gate is still closed. The wait then
    // ends as succeeded, not stuck on a system that can no longer finish.
    Engine::Destroy(&sys->GetSceneObject());
    Frames(2);
    EXPECT_TRUE(wait.IsSucceeded());
}

TEST_F(SystemsContainerTest, ASystemDeclaringEntryPointsIsReportedAtConstruction) {
    auto* rude = AddSystem<SRude>();
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "<b>[SRude]:</b> Prohibited method declared! System = SysProbe.SRude; methodName = WhenEnabled",
                            "<b>[SRude]:</b> Prohibited method declared! System = SysProbe.SRude; methodName = EachFrame",
                        }));
    // The report is only a log entry: the system is still catalogued and initialised.
    EXPECT_TRUE(Container().CheckIfSystemCataloged(typeid(SRude)));
    EXPECT_TRUE(rude->IsInitialized());
}

TEST_F(SystemsContainerTest, AMissingRequiredSystemIsReportedAfterInitialisationAndAtFirstStart) {
    // SNeedy declares the requirement on SAB twice, yet each check logs it once, because repeated
    // requirements are folded.
    const std::string missing = "<b>[SNeedy]:</b> Missing required system! EntitySystem = SysProbe.SNeedy; requiredSystem = SysProbe.SAB";
    auto* needy = AddSystem<SNeedy>();
    EXPECT_EQ(Errors(), std::vector<std::string>{missing});  // its initialisation completed inside AddComponent
    Frames(1);
    EXPECT_EQ(Errors(), (std::vector<std::string>{missing, missing}));

    auto* required = AddSystem<SAB>();
    capture->Clear();
    // After the first start, switching off and on runs a single check, the one that follows
    // initialisation. That is why the last expectation holds one message and not two.
    needy->SetEnabled(false);
    needy->SetEnabled(true);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    // SAB is still catalogued here, but a required system that is disabled counts as missing.
    required->SetEnabled(false);
    needy->SetEnabled(false);
    needy->SetEnabled(true);
    EXPECT_EQ(Errors(), std::vector<std::string>{missing});
}

TEST_F(SystemsContainerTest, ExecutionOrderIsClampedAndOffset) {
    // The order is clamped to -50..50 and then 200 is added: -80 becomes -50 and is stored as 150,
    // 7 gives 207, 99 becomes 50 and gives 250.
    const std::pair<int, int> cases[] = {{-80, 150}, {-50, 150}, {7, 207}, {0, 200}, {50, 250}, {99, 250}};
    for (auto [order, stored] : cases) EXPECT_EQ(SystemExecutionOrder(order).ExecutionOrder(), stored) << order;
    EXPECT_EQ(SystemClassInfo::Of<SAutoFirst>().declarations.ExecutionOrder(), 150);
    // No declared order leaves the value empty, which differs from declaring 0, stored as 200.
    EXPECT_FALSE(SystemClassInfo::Of<SAutoSecond>().declarations.ExecutionOrder().has_value());
}

TEST_F(SystemsContainerTest, DeclarationsFoldAndSingleOnesRefuseRepeats) {
    const SystemDeclarations folded{SystemTags{"a", "b"}, SystemTags{"b", "c"}, RequireAnotherSystems<SAB, SAB2>{}, RequireAnotherSystems<SAB>{},
                                    OnEntitiesWithoutComponents<CX>{}, OnEntitiesWithoutComponents<CX, CB>{}};
    EXPECT_EQ(folded.Tags(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(folded.RequiredSystems().size(), 2u);
    ASSERT_EQ(folded.ExcludedComponents().size(), 2u);
    // Repeats keep their first position: CX comes from the first declaration, so the second one
    // adds only CB at index 1.
    EXPECT_EQ(*folded.ExcludedComponents()[1], typeid(CB));
    EXPECT_FALSE(folded.RegistersAutomatically());

    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_THROW((SystemDeclarations{RegisterAutomatically{}, RegisterAutomatically{}}), InvalidOperationError);
    EXPECT_THROW((SystemDeclarations{SystemExecutionOrder(1), SystemExecutionOrder(2)}), InvalidOperationError);
}

}  // namespace
