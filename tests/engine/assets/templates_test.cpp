// Templates, configuration assets, resources and scenes: sharing, references, lifecycle, rollback.
#include <gtest/gtest.h>

#include "tests/engine/assets/content_fixture.h"

using namespace Engine;

namespace AssetTest {
namespace {

// Writes small content files, loads them through the database and inspects the resulting objects.
// Comparing addresses tells a shared asset from a copy, and clones are made with Instantiate from
// a loaded template. The scene tests first install the database's scene loader in the world,
// because LoadScene then finds scenes by name through it. The failure tests also look at what is
// left behind: loaded paths, scene roots and live behaviours.
class TemplatesTest : public ContentTest {};

TEST_F(TemplatesTest, SharedAssetIsOneObjectForEveryUser) {
    Write("paints/Floor.json", R"({"type": "Tests.Paint", "fields": {"colour": [0.5, 0.5, 0.5, 1]}})");
    Write("templates/A.json", R"({"components": [{"type": "Tests.Turret", "fields": {"paint": "asset:paints/Floor.json"}}]})");
    // The doubled slash is deliberate: both spellings of the path must lead to the same loaded
    // asset.
    Write("templates/B.json", R"({"components": [{"type": "Tests.Turret", "fields": {"paint": "asset:paints//Floor.json"}}]})");
    SceneObject* a = World().Instantiate(&Db().LoadTemplate("templates/A.json"));
    SceneObject* b = World().Instantiate(&Db().LoadTemplate("templates/B.json"));
    Paint& floor = Db().Load<Paint>("paints/Floor.json");
    // The file gives no name, so the asset takes its file name without the extension.
    EXPECT_EQ(floor.Name(), "Floor");
    // Changed only after both clones exist, so a clone holding its own copy of the paint would
    // still show the old grey.
    floor.colour = Color::Red();
    EXPECT_EQ(a->GetComponent<Turret>()->paint->colour, Color::Red());
    EXPECT_EQ(b->GetComponent<Turret>()->paint->colour, Color::Red());
    EXPECT_EQ(&Db().LoadTemplate("templates/A.json"), &Db().LoadTemplate("templates/A.json"));
}

TEST_F(TemplatesTest, AssetReferenceToAComponentMeansThatComponentOfTheTemplateRoot) {
    Write("templates/Gun.json", R"({"name": "Gun", "active": false, "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "components": [{"type": "Tests.Turret", "enabled": false, "fields": {"range": 9}}]})");
    // The pair is written here as an object with named members; an array of its values works as
    // well. The file also names itself in "next", so the asset must be known under its path before
    // its fields are read.
    Write("configs/Core.json", R"({"type": "Tests.Settings", "fields": {
        "interval": {"x": 1, "y": 2}, "turretTemplate": "asset:templates/Gun.json",
        "levels": ["asset:templates/Gun.json", null], "next": "asset:configs/Core.json"}})");
    Settings& core = Db().Load<Settings>("configs/Core.json");
    SceneObject& gun = Db().LoadTemplate("templates/Gun.json");
    // The same path gives two results, depending on the type of the field: the Turret component
    // here, the template's root object in the levels list below.
    EXPECT_EQ(core.turretTemplate.Get(), gun.GetComponent<Turret>());
    ASSERT_EQ(core.levels.size(), 2u);
    EXPECT_EQ(core.levels[0].Get(), &gun);
    EXPECT_FALSE(core.levels[1].IsAssigned());
    EXPECT_EQ(core.next.Get(), &core);  // a reference back to the file being loaded
    // A component taken from a template still leads back to the template's file.
    EXPECT_EQ(Db().PathOf(core.turretTemplate.Get()), "templates/Gun.json");

    // Given a component, Instantiate clones the whole object it sits on and returns the matching
    // component of the clone.
    Turret* t = World().Instantiate(core.turretTemplate.Get());
    SceneObject& clone = t->GetSceneObject();
    // The authored state comes along with the clone: an inactive template with a disabled
    // component gives an inactive clone with a disabled component.
    EXPECT_FALSE(clone.ActiveSelf());
    EXPECT_EQ(clone.Layer(), 5);
    EXPECT_EQ(clone.GetTransform().LocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_NEAR(clone.GetTransform().LocalEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(clone.GetTransform().LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_FALSE(t->Enabled());
    EXPECT_FLOAT_EQ(t->range, 9);
}

TEST_F(TemplatesTest, SpecialisedTransformReplacesTheObjectsTransform) {
    // Panel is listed like any component but takes the place of the object's transform. The
    // position is authored on the object itself, so it has to end up on the panel.
    Write("templates/Ui.json", R"({"position": [4, 0, 0], "components": [{"type": "Tests.Panel", "fields": {"size": [100, 50]}}],
        "children": [{"name": "Label", "components": [{"type": "Tests.Turret", "fields": {"muzzle": "#"}}]}]})");
    SceneObject* clone = World().Instantiate(&Db().LoadTemplate("templates/Ui.json"));
    auto* panel = dynamic_cast<Panel*>(&clone->GetTransform());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->size, (Vec2{100, 50}));
    EXPECT_EQ(panel->LocalPosition(), (Vec3{4, 0, 0}));
    // The child's "#" reference to the root's transform must find the panel, not a plain transform
    // that it replaced.
    EXPECT_EQ(clone->GetTransform().Find("Label")->GetSceneObject().GetComponent<Turret>()->muzzle.Get(), panel);
}

TEST_F(TemplatesTest, ResourcesLoadByNameAndAbsentOnesGiveNull) {
    Write("resources/Balance.json", R"({"type": "Tests.Settings", "fields": {"rows": [{"health": 5}]}})");
    Write("resources/Broken.json", R"({"type": "Tests.Settings", "fields": {"rows": 3}})");
    Settings* balance = Db().LoadResource<Settings>("Balance");
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->rows.at(0).health, 5);
    EXPECT_EQ(Db().LoadResource<Settings>("Missing"), nullptr);
    // Must come before the broken file is loaded: an absent resource is a normal answer and logs
    // nothing, while a broken one does log.
    EXPECT_TRUE(Logged().Entries().empty());
    EXPECT_EQ(Db().LoadResource<Settings>("Broken"), nullptr);
    // The whole list is compared, so this has to stay ahead of the wrong-class load below, which
    // adds an entry of its own.
    EXPECT_EQ(Logged().Texts(LogLevel::Error), (std::vector<std::string>{"content/resources/Broken.json: /fields/rows: expected an array, got an integer"}));
    EXPECT_EQ(Db().LoadResource<Paint>("Balance"), nullptr);  // wrong class: logged, null
}

TEST_F(TemplatesTest, AFailedLoadLeavesNothingLoaded) {
    Write("paints/Good.json", R"({"type": "Tests.Paint"})");
    Write("templates/Part.json", R"({"components": [{"type": "Tests.Turret", "fields": {"paint": "asset:paints/Good.json"}}]})");
    // The failing "count" sits beside a reference that leads to Part.json and from there to
    // Good.json, so the load may already have brought in both when it fails.
    Write("templates/Whole.json", R"({"components": [{"type": "Tests.Everything", "fields": {
        "otherTemplate": "asset:templates/Part.json", "count": "many"}}]})");
    EXPECT_THROW(Db().Load("templates/Whole.json"), ContentError);
    EXPECT_TRUE(Db().LoadedPaths().empty());
    Db().Load("paints/Good.json");
    EXPECT_THROW(Db().Load("templates/Whole.json"), ContentError);
    // Good.json was loaded by a call of its own this time. Undoing the failed load must drop only
    // what that load added, not an asset that was there before it.
    EXPECT_EQ(Db().LoadedPaths(), (std::vector<std::string>{"paints/Good.json"}));
}

TEST_F(TemplatesTest, ScenesBuildByNameWithEveryFieldWiredBeforeHooksRun) {
    Write("templates/Gun.json", R"({"components": [{"type": "Tests.Turret", "fields": {"range": 4}}]})");
    // In a scene, a path after "#" starts with the name of a root object. Tower refers to Camera's
    // child although Camera comes later in the list and is inactive.
    Write("scenes/MainScene.json", R"({"name": "MainScene", "objects": [
        {"name": "Tower", "components": [{"type": "Tests.Turret", "fields": {"range": 7, "muzzle": "#Camera/Lens"}}]},
        {"name": "Camera", "active": false, "children": [{"name": "Lens"}]},
        {"name": "Spawner", "components": [{"type": "Tests.Everything", "fields": {"otherTemplate": "asset:templates/Gun.json", "self": "#Tower"}}]}]})");
    Db().InstallSceneLoader(World());
    World().LoadScene("MainScene");
    auto& roots = World().ActiveScene().Roots();
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(World().ActiveScene().Name(), "MainScene");
    auto* tower = roots[0]->GetComponent<Turret>();
    // The turret noted its range when its creation hook ran. Seeing 7 there, not the default,
    // shows that the fields were filled in first.
    EXPECT_EQ(tower->createdSeenRange, 7);
    EXPECT_TRUE(tower->IsActiveAndEnabled());
    EXPECT_EQ(tower->muzzle.Get(), roots[1]->GetTransform().Find("Lens"));
    EXPECT_FALSE(roots[1]->ActiveSelf());
    auto* spawner = roots[2]->GetComponent<Everything>();
    EXPECT_EQ(spawner->self.Get(), roots[0].get());
    EXPECT_EQ(spawner->otherTemplate.Get(), &Db().LoadTemplate("templates/Gun.json"));
    // Being referenced from a scene does not put the template into it.
    EXPECT_FALSE(spawner->otherTemplate->IsInScene());
}

TEST_F(TemplatesTest, AStartingBehaviourThatSetsALaterRootsSwitchKeepsItsChoice) {
    // Roots are switched on in order once the scene is read; what a behaviour of an earlier root
    // chose for a later one stands over the authored switch, either way.
    Write("scenes/MainScene.json", R"({"name": "MainScene", "objects": [
        {"name": "Hider", "components": [{"type": "Tests.Switcher", "fields": {"target": "#Rig", "show": false}}]},
        {"name": "Shower", "components": [{"type": "Tests.Switcher", "fields": {"target": "#Spare", "show": true}}]},
        {"name": "Rig", "children": [{"name": "Lens", "components": [{"type": "Tests.Turret"}]}]},
        {"name": "Spare", "active": false},
        {"name": "Plain"},
        {"name": "Off", "active": false}]})");
    Db().InstallSceneLoader(World());
    World().LoadScene("MainScene");
    auto& roots = World().ActiveScene().Roots();
    ASSERT_EQ(roots.size(), 6u);
    std::vector<bool> active;
    for (auto& root : roots) active.push_back(root->ActiveSelf());
    // Hider switches off Rig, which was authored on, and Shower switches on Spare, which was
    // authored off. Plain and Off are touched by nobody and show that the authored switch still
    // counts otherwise.
    EXPECT_EQ(active, (std::vector<bool>{true, true, false, true, true, false}));
    // The hidden rig's behaviours never started.
    EXPECT_EQ(roots[2]->GetTransform().Find("Lens")->GetSceneObject().GetComponent<Turret>()->createdSeenRange, -1);
}

TEST_F(TemplatesTest, ABrokenSceneBuildsNothing) {
    // The faulty object comes second, so a loader that built objects as it read them would leave
    // Fine and its turret behind.
    Write("scenes/Broken.json", R"({"objects": [{"name": "Fine", "components": [{"type": "Tests.Turret"}]},
        {"name": "Bad", "components": [{"type": "Tests.Turret", "fields": {"muzzle": "#Nowhere"}}]}]})");
    Db().InstallSceneLoader(World());
    try {
        World().LoadScene("Broken");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "content/scenes/Broken.json: /objects/1/components/0/fields/muzzle: no object \"Nowhere\"");
    }
    EXPECT_TRUE(World().ActiveScene().Roots().empty());
    // The empty root list alone would miss behaviours that are alive without belonging to the
    // scene.
    EXPECT_EQ(World().LiveBehaviourCount(), 0u);
    EXPECT_THROW(World().LoadScene("Absent"), ContentError);
}

}  // namespace
}  // namespace AssetTest
