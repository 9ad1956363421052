// Handles, instantiation (field copies and internal references), transforms and bad input.
#include <gtest/gtest.h>

#include "engine/core/reflection.h"
#include "engine/core/type_name.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace ObjTest {

// Drives the object model through a live world: objects are created, cloned, reparented and
// destroyed, and the tests read back what handles, components and transforms report. The fixture
// registers the reflected types first, because cloning finds a component's fields through that
// registration. Tests that expect a dead object run one frame after Destroy before they look.
// Templates made with CreateDetached stand outside the scene and serve as the source for
// Instantiate.
struct Stats {
    ENGINE_REFLECTED_RECORD(Stats)
    int hp = 0;
    // A list inside a nested record, so the cloning test covers a vector that is reached through
    // another field.
    std::vector<float> rates;
};

// Holds one field of each shape a clone has to handle: plain values, a string, a nested record,
// single handles and a list of handles.
class Holder : public Behaviour {
    ENGINE_REFLECTED(Holder)
public:
    int count = 0;
    std::string label;
    Stats stats;
    Handle<Transform> muzzle;     // inside the template: remapped
    Handle<SceneObject> external;  // outside the template: kept
    // Filled with one object inside the template and one outside, so remapping has to be decided
    // for each element.
    std::vector<Handle<SceneObject>> parts;
    int notSerialized = 0;
};

ENGINE_RECORD(Stats, "Tests.Stats") { r.Field("hp", &Stats::hp).Field("rates", &Stats::rates); }
// A new field of Holder needs a line here before Instantiate carries it over. notSerialized has
// none and therefore stays behind.
ENGINE_REFLECT(Holder, "Tests.Holder") {
    r.Field("count", &Holder::count)
        .Field("label", &Holder::label)
        .Field("stats", &Holder::stats)
        .Field("muzzle", &Holder::muzzle)
        .Field("external", &Holder::external)
        .Field("parts", &Holder::parts);
}

// Has no reflection block, so a template carrying it must make Instantiate throw instead of
// yielding an incomplete clone.
class Unreflected : public Behaviour {};

// A specialised transform, as the UI's rectangle transform is.
class WideTransform : public Transform {
    ENGINE_REFLECTED(WideTransform)
};
// Adds no fields of its own; naming the base is what ties Transform's fields to this type.
ENGINE_REFLECT(WideTransform, "Tests.WideTransform") { r.Base<Transform>(); }

class ObjectsTest : public Testing::EngineTest {
  protected:
    // GoogleTest builds a new fixture for each test, so the types are registered again before each
    // body runs.
    ObjectsTest() { RegisterReflected<Stats, Holder, WideTransform>(); }
};

// Only the object is destroyed, yet the handles to its component and its transform must go null
// with it.
TEST_F(ObjectsTest, HandlesReadNullOnceTheirObjectIsDestroyed) {
    SceneObject* o = World().CreateObject("O");
    auto* h = o->AddComponent<Holder>();
    Handle<SceneObject> ho = o;
    Handle<Holder> hh = h;
    Handle<Transform> ht = &o->GetTransform();
    World().Destroy(o);
    Frames(1);
    EXPECT_EQ(ho.Get(), nullptr);
    EXPECT_EQ(hh.Get(), nullptr);
    EXPECT_EQ(ht.Get(), nullptr);
    EXPECT_TRUE(ho == nullptr);
    // The arrow operator throws on a dead handle, while Get and the comparison with nullptr report
    // the same state without throwing.
    EXPECT_THROW(ho->Name(), NullReferenceError);
    // A new object in the same slot is not reached through the old handle.
    SceneObject* reused = World().CreateObject("New");
    EXPECT_EQ(ho.Get(), nullptr);
    // Shows that the new object can be reached through a fresh handle, so the null above belongs
    // to the old handle alone.
    EXPECT_NE(Handle<SceneObject>(reused).Get(), nullptr);
}

// The template's Holder points both into the template and out of it. References to the template's
// own objects must turn into the clone's objects, and all others must stay as they were.
TEST_F(ObjectsTest, InstantiateCopiesSerializedFieldsAndRemapsInternalReferences) {
    SceneObject* outside = World().CreateObject("Outside");
    auto tmpl = SceneObject::CreateDetached("Bot");
    // Parenting under the detached root makes Turret and Part members of the template, which is
    // what makes references to them internal.
    SceneObject* turret = World().CreateObject("Turret", &tmpl->GetTransform());
    SceneObject* part = World().CreateObject("Part", &tmpl->GetTransform());
    turret->GetTransform().SetLocalPosition({0, 2, 0});
    auto* h = tmpl->AddComponent<Holder>();
    h->count = 7;
    h->label = "seven";
    h->stats = {40, {0.5f, 2.0f}};
    h->muzzle = &turret->GetTransform();
    h->external = outside;
    h->parts = {part, outside};
    h->notSerialized = 99;
    // The enabled state is not in Holder's own field list, but the clone must still come up
    // disabled.
    h->SetEnabled(false);

    SceneObject* clone = World().Instantiate(tmpl.get());
    auto* c = clone->GetComponent<Holder>();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, h);
    EXPECT_EQ(c->count, 7);
    EXPECT_EQ(c->label, "seven");
    EXPECT_EQ(c->stats.hp, 40);
    EXPECT_EQ(c->stats.rates, (std::vector<float>{0.5f, 2.0f}));
    // The template holds 99; an unlisted field keeps the 0 from its initializer.
    EXPECT_EQ(c->notSerialized, 0);
    EXPECT_FALSE(c->Enabled());
    ASSERT_TRUE(c->muzzle);
    // Looks Turret up by name below the clone, so a handle that still pointed at the template's
    // Turret would fail here.
    EXPECT_EQ(&c->muzzle->GetSceneObject(), &clone->GetTransform().Find("Turret")->GetSceneObject());
    EXPECT_EQ(c->muzzle->LocalPosition(), (Vec3{0, 2, 0}));
    EXPECT_EQ(c->external.Get(), outside);
    EXPECT_EQ(c->parts[0].Get(), &clone->GetTransform().Find("Part")->GetSceneObject());
    EXPECT_EQ(c->parts[1].Get(), outside);
}

// Passing a component clones the object it sits on and returns the matching component of the copy.
// The template is detached, but the copy must be in the scene at the given position.
TEST_F(ObjectsTest, InstantiateComponentReturnsTheClonesCounterpart) {
    auto tmpl = SceneObject::CreateDetached("T");
    auto* h = tmpl->AddComponent<Holder>();
    Holder* c = World().Instantiate(h, Vec3{1, 2, 3}, Quat::Identity());
    EXPECT_NE(c, h);
    EXPECT_EQ(c->GetTransform().Position(), (Vec3{1, 2, 3}));
    EXPECT_TRUE(c->GetSceneObject().IsInScene());
}

TEST_F(ObjectsTest, BadArgumentsThrowInsteadOfCrashing) {
    Handle<SceneObject> dead = World().CreateObject("O");
    World().Destroy(dead.Get());
    Frames(1);
    // The handle reads null by now, so a destroyed object reaches Instantiate as a null argument.
    EXPECT_THROW(World().Instantiate(dead.Get()), ArgumentNullError);
    EXPECT_THROW(World().Destroy(nullptr), ArgumentNullError);
    SceneObject* live = World().CreateObject("Live");
    SceneObject* dying = World().CreateObject("Dying");
    World().Destroy(dying);
    // No frame has run since Destroy and the pointer is not null, but a parent marked for
    // destruction is already refused like a null one.
    EXPECT_THROW(live->GetTransform().SetParent(&dying->GetTransform(), true), ArgumentNullError);
    // A transform may go neither under itself nor, as checked next, under its own descendant: both
    // would close a loop in the hierarchy.
    EXPECT_THROW(live->GetTransform().SetParent(&live->GetTransform()), InvalidOperationError);
    SceneObject* child = World().CreateObject("Child", &live->GetTransform());
    EXPECT_THROW(live->GetTransform().SetParent(&child->GetTransform()), InvalidOperationError);
    auto tmpl = SceneObject::CreateDetached("T");
    tmpl->AddComponent<Unreflected>();
    EXPECT_THROW(World().Instantiate(tmpl.get()), InvalidOperationError);
    try {
        World().Destroy(nullptr);
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "obj");
    }
}

// The second argument of SetParent decides which placement survives: true keeps the world position
// and recomputes the local one, false keeps the local one and lets the world position follow the
// parent.
TEST_F(ObjectsTest, SetParentKeepsOrResetsTheWorldPlacement) {
    SceneObject* parent = World().CreateObject("P");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    SceneObject* child = World().CreateObject("C");
    child->GetTransform().SetPosition({12, 0, 0});
    child->GetTransform().SetParent(&parent->GetTransform(), true);
    EXPECT_NEAR(child->GetTransform().Position().x, 12.0f, 1e-5f);
    // The parent sits at x = 10 with scale 2, so world x = 12 becomes local (12 - 10) / 2 = 1.
    EXPECT_NEAR(child->GetTransform().LocalPosition().x, 1.0f, 1e-5f);
    SceneObject* other = World().CreateObject("O");
    other->GetTransform().SetLocalPosition({1, 0, 0});
    other->GetTransform().SetParent(&parent->GetTransform(), false);
    // Local x = 1 is kept, which gives world x = 10 + 2 * 1 = 12.
    EXPECT_NEAR(other->GetTransform().Position().x, 12.0f, 1e-5f);
}

// After its local x is set to 1 the leaf is not touched again, so each new world position has to
// come from a change to one of its ancestors.
TEST_F(ObjectsTest, WorldPlacementFollowsEveryChangeUpTheHierarchy) {
    // Each step reads the grandchild's world placement first, so a stale remembered value shows.
    SceneObject* top = World().CreateObject("Top");
    SceneObject* mid = World().CreateObject("Mid", &top->GetTransform());
    SceneObject* leaf = World().CreateObject("Leaf", &mid->GetTransform());
    SceneObject* other = World().CreateObject("Other");
    other->GetTransform().SetPosition({0, 0, 100});
    Transform& t = leaf->GetTransform();
    t.SetLocalPosition({1, 0, 0});
    const auto expectAt = [&](const Vec3& want, const char* step) {
        SCOPED_TRACE(step);
        const Vec3 p = t.Position();
        EXPECT_NEAR(p.x, want.x, 1e-4f);
        EXPECT_NEAR(p.y, want.y, 1e-4f);
        EXPECT_NEAR(p.z, want.z, 1e-4f);
        // The leaf's own world position must map back to its local origin, which checks the
        // inverse after the same change.
        const Vec3 back = t.InverseTransformPoint(p);
        EXPECT_NEAR(back.x, 0, 1e-4f);
        EXPECT_NEAR(back.z, 0, 1e-4f);
    };
    expectAt({1, 0, 0}, "start");
    top->GetTransform().SetLocalPosition({0, 5, 0});
    expectAt({1, 5, 0}, "grandparent moved");
    mid->GetTransform().SetLocalScale({3, 3, 3});
    expectAt({3, 5, 0}, "parent scaled");
    mid->GetTransform().SetLocalRotation(Quat::Euler({0, 90, 0}));
    // A yaw of 90 degrees carries +x to -z, so the scaled offset (3, 0, 0) becomes (0, 0, -3); top
    // still adds y = 5.
    expectAt({0, 5, -3}, "parent turned");
    const Vec3 beforeForward = t.Forward();
    EXPECT_NEAR(beforeForward.x, 1, 1e-4f);
    mid->GetTransform().SetParent(&other->GetTransform(), false);
    // With false, mid keeps its local scale and rotation. The height from top is gone and z = 100
    // from other comes in: 100 - 3 = 97.
    expectAt({0, 0, 97}, "parent moved under another object");
    // Fields written in place, as loading and cloning do.
    const ClassInfo& info = *ClassRegistry::Find(typeid(Transform));
    int written = 0;
    // Writes through the field's address and so bypasses SetLocalPosition; the next read has to
    // notice the change without a setter having run.
    for (const FieldInfo* f : info.AllFields())
        if (f->name == "localPosition") *static_cast<Vec3*>(f->access(&mid->GetTransform())) = {0, 0, 1}, ++written;
    ASSERT_EQ(written, 1);
    // The local z of mid goes from 0 to 1, so the leaf lands at 100 + 1 - 3 = 98.
    expectAt({0, 0, 98}, "field written in place");
}

// All moves in this test happen while no pass is alive. It checks that a pass sees earlier writes,
// that passes can nest, and that ordinary reads are up to date again afterwards.
TEST_F(ObjectsTest, AReadOnlyPassSeesWhatWasWrittenBeforeItAndEndsWithItsScope) {
    SceneObject* top = World().CreateObject("Top");
    SceneObject* mid = World().CreateObject("Mid", &top->GetTransform());
    SceneObject* leaf = World().CreateObject("Leaf", &mid->GetTransform());
    Transform& t = leaf->GetTransform();
    t.SetLocalPosition({1, 0, 0});
    // The pass lives as long as one call, so it has ended before the caller compares the result.
    const auto readInPass = [&] {
        const Transform::ReadOnlyPass pass;
        const Vec3 first = t.Position();
        EXPECT_EQ(t.Position(), first);  // answered from the pass's check
        return first;
    };
    for (float y : {5.0f, -2.0f, 7.5f}) {
        // Moved between passes: every pass starts from the hierarchy as it is.
        top->GetTransform().SetLocalPosition({0, y, 0});
        EXPECT_NEAR(readInPass().y, y, 1e-5f);
    }
    {
        const Transform::ReadOnlyPass outer;
        EXPECT_NEAR(readInPass().y, 7.5f, 1e-5f);  // a nested pass joins the outer one and leaves it running
        EXPECT_NEAR(t.Position().y, 7.5f, 1e-5f);
    }
    // Past the outer scope reads check the hierarchy again.
    mid->GetTransform().SetLocalScale({2, 2, 2});
    // The scale of 2 on mid doubles the leaf's local x of 1. A pass that was still running could
    // answer with the old 1.
    EXPECT_NEAR(t.Position().x, 2, 1e-5f);
    EXPECT_NEAR(readInPass().x, 2, 1e-5f);
}

// Adding a component derived from Transform replaces the object's transform. Components added
// before and after it, and the new transform itself, must all resolve to the replacement, so none
// may hold on to the old one.
TEST_F(ObjectsTest, ComponentsSeeTheTransformThatReplacedTheirObjectsOne) {
    // Hides the registered WideTransform inside this test; the replacement has to work for a type
    // without reflection too.
    struct WideTransform : Transform {};
    SceneObject* o = World().CreateObject("O");
    o->GetTransform().SetLocalPosition({1, 2, 3});
    auto* before = o->AddComponent<Holder>();
    auto* replaced = o->AddComponent<WideTransform>();
    auto* after = o->AddComponent<Holder>();
    for (Component* c : {static_cast<Component*>(before), static_cast<Component*>(after), static_cast<Component*>(replaced)})
        EXPECT_EQ(&c->GetTransform(), replaced);
    EXPECT_EQ(&o->GetTransform(), replaced);
    EXPECT_EQ(before->GetTransform().LocalPosition(), (Vec3{1, 2, 3}));
}

// Replaces a parent's transform, then a child's, then clones the tree and moves the child between
// trees. After each step the links must name the transforms now in use.
TEST_F(ObjectsTest, ParentLinksFollowReplacedTransformsClonesAndMoves) {
    SceneObject* top = World().CreateObject("Top");
    SceneObject* child = World().CreateObject("Child", &top->GetTransform());
    child->GetTransform().SetLocalPosition({1, 0, 0});

    auto* wideTop = top->AddComponent<WideTransform>();
    EXPECT_EQ(child->GetTransform().Parent(), wideTop);
    wideTop->SetLocalPosition({0, 0, 5});
    EXPECT_NEAR(child->GetTransform().Position().z, 5, 1e-5f);

    auto* wideChild = child->AddComponent<WideTransform>();
    EXPECT_EQ(wideChild->Parent(), wideTop);
    EXPECT_NEAR(wideChild->Position().x, 1, 1e-5f);

    SceneObject* copy = World().Instantiate(top);
    ASSERT_EQ(copy->GetTransform().ChildCount(), 1u);
    // The copied child must name the copy's root; a link to the source's root would tie the two
    // trees together.
    EXPECT_EQ(copy->GetTransform().GetChild(0)->Parent(), &copy->GetTransform());
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr);

    wideChild->SetParent(&copy->GetTransform());
    EXPECT_EQ(wideChild->Parent(), &copy->GetTransform());
    wideChild->SetParent(nullptr);
    EXPECT_EQ(wideChild->Parent(), nullptr);
    // The child's local z was 0 under a parent at z = 5. Staying at z = 5 without a parent shows
    // that SetParent keeps the world placement when the second argument is left out.
    EXPECT_NEAR(wideChild->Position().z, 5, 1e-5f);
}

// Forward is +z without yaw and +x at 90 degrees. Looking along -x reads back as 270, not -90.
TEST_F(ObjectsTest, RotationsFollowTheYawConvention) {
    SceneObject* o = World().CreateObject("O");
    o->GetTransform().SetEulerAngles({0, 90, 0});
    Vec3 f = o->GetTransform().Forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    EXPECT_NEAR(f.z, 0.0f, 1e-5f);
    EXPECT_NEAR(o->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    Quat look = Quat::LookRotation({-1, 0, 0});
    EXPECT_NEAR(look.EulerAngles().y, 270.0f, 1e-3f);
}

// GetComponent accepts a base type, so Behaviour finds the Holder, while GetExactComponent matches
// the exact type only. An inactive child is skipped by the search from the root unless true is
// passed.
TEST_F(ObjectsTest, ComponentLookupsByExactAndBaseType) {
    SceneObject* root = World().CreateObject("Root");
    SceneObject* child = World().CreateObject("Child", &root->GetTransform());
    auto* h = child->AddComponent<Holder>();
    EXPECT_EQ(root->GetComponent<Holder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Holder>(), h);
    EXPECT_EQ(child->GetComponent<Behaviour>(), h);
    EXPECT_EQ(child->GetExactComponent<Behaviour>(), nullptr);
    // The search through parents starts at the object itself.
    EXPECT_EQ(child->GetComponentInParent<Holder>(), h);
    child->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Holder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Holder>(true), h);
}

TEST(TypeNameTest, FullAndShortNames) {
    EXPECT_EQ(TypeName::Full<ObjTest::Holder>(), "ObjTest.Holder");
    EXPECT_EQ(TypeName::Short<ObjTest::Holder>(), "Holder");
    EXPECT_EQ(TypeName::ShortOf(std::string("Oskerra.Quorrin.AppManagers.MGame")), "MGame");
    EXPECT_EQ(TypeName::ShortOf(std::string("NoNamespace")), "NoNamespace");
    // Dots inside the angle brackets do not count, so the cut falls after "A.B." and the template
    // argument stays qualified.
    EXPECT_EQ(TypeName::ShortOf(std::string("A.B.Manager<A.C.MGame>")), "Manager<A.C.MGame>");
}

}  // namespace ObjTest

namespace ObjTest {

// The listener sits on the child while the root is destroyed. Building the path needs the names
// and the parent link, so the text recorded shows what was still intact when the listener ran.
TEST_F(ObjectsTest, DestroyListenersRunWhileTheWholeTreeIsStillIntact) {
    SceneObject* root = World().CreateObject("Root");
    SceneObject* child = World().CreateObject("Child", &root->GetTransform());
    auto* h = child->AddComponent<Holder>();
    Handle<SceneObject> rootHandle = root;
    std::string seen;
    h->AddDestroyListener([&] { seen = h->GetSceneObject().Path() + (rootHandle ? " root alive" : " root gone"); });
    World().Destroy(root);
    Frames(1);
    EXPECT_EQ(seen, "Root/Child root alive");
    EXPECT_FALSE(rootHandle);
}

}  // namespace ObjTest
