// Prefixed logging and the singleton behaviour.
#include <gtest/gtest.h>

#include "framework/managers/mb_with_log.h"
#include "framework/managers/singleton.h"
#include "tests/support/engine_test.h"

namespace Oskerra::Quorrin::UI {
// An empty body is enough, because everything tested here is inherited. The expected prefix shows
// only the last part of the qualified name: Oskerra::Quorrin::UI::UIWMain logs as [UIWMain].
class UIWMain : public Trevalo::Utilities::MBWithLog {};
}  // namespace Oskerra::Quorrin::UI

namespace Probe {
class ShootSystem : public Trevalo::Utilities::MBSystemWithLog {};
// The class passes itself as the template argument, so Instance() returns a Registry pointer
// without a cast. The tests expect its short name on the object that is created and its full name,
// Probe.Registry, in the warning.
class Registry : public Trevalo::Utilities::Singleton<Registry> {};
}  // namespace Probe

namespace {

using namespace Engine;
class BehaviourBasesTest : public Testing::EngineTest {};

TEST_F(BehaviourBasesTest, LogLinesCarryTheShortClassNameAndTheObjectAsContext) {
    SceneObject* go = World().CreateObject("Menu");
    auto* w = go->AddComponent<Oskerra::Quorrin::UI::UIWMain>();
    w->Log("Opened");
    w->LogWarning("Careful");
    w->LogError("Broken");
    ASSERT_EQ(Logged().Entries().size(), 3u);
    EXPECT_EQ(Logged().Entries()[0].text, "<b>[UIWMain]:</b> Opened");
    EXPECT_EQ(Logged().Entries()[0].level, LogLevel::Info);
    // The context is the id of the scene object that carries the component, not an id of the
    // component itself.
    EXPECT_EQ(Logged().Entries()[0].contextId, go->InstanceId());
    EXPECT_EQ(Logged().Entries()[1].level, LogLevel::Warning);
    EXPECT_EQ(Logged().Entries()[2].text, "<b>[UIWMain]:</b> Broken");
    EXPECT_EQ(Logged().Entries()[2].level, LogLevel::Error);
}

TEST_F(BehaviourBasesTest, LoggingFromABehaviourBeingDestroyedStillWritesWithoutContext) {
    SceneObject* go = World().CreateObject("Menu");
    auto* w = go->AddComponent<Oskerra::Quorrin::UI::UIWMain>();
    World().Destroy(go);  // pending until the end of the frame
    // No frame has run since Destroy, so the object still exists and the call goes through. Being
    // marked for destruction is already enough to drop the context: the entry carries id 0, while
    // the prefix stays the same.
    w->Log("Late");
    ASSERT_EQ(Logged().Entries().size(), 1u);
    EXPECT_EQ(Logged().Entries()[0].text, "<b>[UIWMain]:</b> Late");
    EXPECT_EQ(Logged().Entries()[0].contextId, 0u);
}

TEST_F(BehaviourBasesTest, SystemPrefixNamesTheOtherObject) {
    auto* s = World().CreateObject("S")->AddComponent<Probe::ShootSystem>();
    SceneObject* systems = World().CreateObject("Systems");
    // The argument's name is put after the class name. The object that s itself sits on, "S", does
    // not appear.
    EXPECT_EQ(s->GetPrefix(*systems), "<b>[ShootSystem, Systems]:</b> ");
    auto* target = World().CreateObject("Bot 3")->AddComponent<Oskerra::Quorrin::UI::UIWMain>();
    // A component stands for its scene object here: the prefix shows "Bot 3", the name of the
    // object under target, and not target's class.
    s->ELogError("hit", target);
    EXPECT_EQ(Logged().Texts(LogLevel::Error), std::vector<std::string>{"<b>[ShootSystem, Bot 3]:</b> hit"});
    EXPECT_THROW(s->ELog("x", nullptr), NullReferenceError);
    EXPECT_THROW(s->ELog("x", systems), NullReferenceError);  // a scene object is not a behaviour
}

TEST_F(BehaviourBasesTest, SingletonIsCreatedOnceAndSurvivesSceneLoads) {
    // The scene holds no Registry yet, so this call has to create one. The new object is named
    // after the class and goes straight into the persistent scene, which is how it outlives a
    // scene load.
    Probe::Registry* a = Probe::Registry::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetSceneObject().Name(), "Registry");
    EXPECT_EQ(a->GetSceneObject().GetScene(), &World().PersistentScene());
    EXPECT_EQ(Probe::Registry::Instance(), a);
    // Counting the instances shows that the second Instance() call returned the first one and left
    // no spare behind.
    EXPECT_EQ(World().FindObjectsOfType<Probe::Registry>().size(), 1u);
}

TEST_F(BehaviourBasesTest, SingletonFoundInTheSceneIsUsedAndNotMarkedToSurvive) {
    SceneObject* placed = World().CreateObject("Placed");
    auto* existing = placed->AddComponent<Probe::Registry>();
    // An instance that is already in the scene is adopted, so nothing is created. Its object also
    // stays where it was placed: the next check finds it in the active scene, not in the
    // persistent one.
    EXPECT_EQ(Probe::Registry::Instance(), existing);
    EXPECT_EQ(placed->GetScene(), &World().ActiveScene());
    EXPECT_EQ(World().FindObjectsOfType<Probe::Registry>().size(), 1u);
}

TEST_F(BehaviourBasesTest, SingletonAfterDestructionYieldsNullAndWarnsEveryTime) {
    Probe::Registry* a = Probe::Registry::Instance();
    World().Destroy(&a->GetSceneObject());
    // Destroy only marks the object. The frame has to end before the instance is really gone.
    Frames(1);
    EXPECT_EQ(Probe::Registry::Instance(), nullptr);
    EXPECT_EQ(Probe::Registry::Instance(), nullptr);
    // Two calls give two warnings, so the message is not limited to the first call. No replacement
    // is created either, as the empty search below shows.
    EXPECT_EQ(Logged().Count("[Singleton] Instance 'Probe.Registry' already destroyed. Returning null."), 2);
    EXPECT_TRUE(World().FindObjectsOfType<Probe::Registry>().empty());
}

TEST_F(BehaviourBasesTest, DontDestroyOnSceneLoadKeepsTheRootAcrossALoad) {
    // The loader adds nothing to the new scene, so an object that is alive after the load must
    // have been kept from before it.
    World().SetSceneLoader([](const std::string&, Engine::World&) {});
    SceneObject* root = World().CreateObject("Loader");
    SceneObject* child = World().CreateObject("Screen", &root->GetTransform());
    // The component sits on the child while the test watches the root, so the mark has to travel
    // up the hierarchy to the topmost object.
    child->AddComponent<Trevalo::Utilities::DontDestroyOnSceneLoad>();
    // The handle can be asked after the load whether its object is still alive, which a raw
    // pointer could not tell.
    Handle<SceneObject> h = root;
    World().LoadScene("MainScene");
    EXPECT_TRUE(h);
}

}  // namespace
