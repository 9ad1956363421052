// Detect-only kinematic bodies: kept out of the simulation, they are found by triggers exactly as a
// kinematic body is (enter and exit on both sides, fast triggers swept through them, the nearest hit
// of a step first, wherever their object was moved), hit by rays, and push nothing. Moved bodies of
// every kind are followed from their transforms, their parents' moves included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/trigger_events.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

enum class Kind { Static, Kinematic, DetectOnly };
const char* Name(Kind k) { return k == Kind::Static ? "static" : k == Kind::Kinematic ? "kinematic" : "detect-only"; }

class DetectOnlyTest : public Testing::EngineTest {
protected:
    // A 1 m box target (its collider raised half a metre, as the bots' are) of the given kind.
    SceneObject* Target(Kind kind, const Vec3& at, const std::string& name = "Target", Transform* parent = nullptr) {
        SceneObject* o = World().CreateObject(name, parent);
        o->GetTransform().SetPosition(at);
        if (kind != Kind::Static) {
            auto* rb = o->AddComponent<RigidBody>();
            rb->SetIsKinematic(true);
            rb->SetUseGravity(false);
            rb->SetDetectOnly(kind == Kind::DetectOnly);
        }
        o->AddComponent<BoxCollider>()->SetCenter({0, 0.5f, 0});
        return o;
    }
    // A trigger sphere flying along +z at `speed` from `at`.
    SceneObject* Bullet(const Vec3& at, float speed, float radius = 0.1f) {
        SceneObject* o = World().CreateObject("Bullet");
        o->GetTransform().SetPosition(at);
        auto* c = o->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(true);
        auto* rb = o->AddComponent<RigidBody>();
        rb->SetUseGravity(false);
        rb->SetVelocity({0, 0, speed});
        return o;
    }
    // Names of the objects a body's trigger events report, "+name" on enter and "-name" on exit.
    static std::vector<std::string>& Record(SceneObject& o, std::vector<std::string>& seen) {
        auto& events = TriggerEvents::Of(o);
        events.SubscribeEnter([&seen](Collider& c) { seen.push_back("+" + c.GetSceneObject().Name()); });
        events.SubscribeExit([&seen](Collider& c) { seen.push_back("-" + c.GetSceneObject().Name()); });
        return seen;
    }
};

TEST_F(DetectOnlyTest, ATriggerFindsADetectOnlyBodyAsItFindsAKinematicOne) {
    // Slow triggers touch and leave; fast ones are swept through the box within one step (and have
    // left it by the next).
    for (float speed : {2.0f, 300.0f})
        for (Kind kind : {Kind::Kinematic, Kind::DetectOnly}) {
            SCOPED_TRACE(std::string(Name(kind)) + " at " + std::to_string(speed) + " m/s");
            SceneObject* target = Target(kind, {0, 0, 3});
            SceneObject* bullet = Bullet({0, 0.5f, 0}, speed);
            std::vector<std::string> bulletSaw, targetSaw;
            Record(*bullet, bulletSaw);
            Record(*target, targetSaw);
            Seconds(3);
            EXPECT_EQ(bulletSaw, (std::vector<std::string>{"+Target", "-Target"}));
            EXPECT_EQ(targetSaw, (std::vector<std::string>{"+Bullet", "-Bullet"}));
            World().DestroyImmediate(bullet);
            World().DestroyImmediate(target);
            Frames(1);
        }
}

TEST_F(DetectOnlyTest, AFastTriggerMeetsTheNearestOfSeveralBodiesFirstWhateverTheirKind) {
    // One 0.02 s step of a 500 m/s bullet crosses all three boxes; the nearest is reported first.
    const Kind orders[][3] = {{Kind::DetectOnly, Kind::Static, Kind::Kinematic}, {Kind::Static, Kind::DetectOnly, Kind::DetectOnly},
                              {Kind::Kinematic, Kind::DetectOnly, Kind::Static}};
    for (const auto& kinds : orders) {
        SCOPED_TRACE(std::string(Name(kinds[0])) + ", " + Name(kinds[1]) + ", " + Name(kinds[2]));
        std::vector<SceneObject*> targets;
        for (int i = 0; i < 3; ++i) targets.push_back(Target(kinds[i], {0, 0, 2.0f + 2.5f * static_cast<float>(i)}, "T" + std::to_string(i)));
        Frames(1);  // the boxes are in place before the bullet leaves
        SceneObject* bullet = Bullet({0, 0.5f, 0}, 500);
        std::vector<std::string> seen;
        Record(*bullet, seen);
        bool first = true;
        std::string firstHit;
        TriggerEvents::Of(*bullet).SubscribeEnter([&](Collider& c) {
            if (!first) return;
            first = false;
            firstHit = c.GetSceneObject().Name();
            World().Destroy(bullet);  // the game's bullets end at their first hit
        });
        Seconds(0.2f);
        EXPECT_EQ(firstHit, "T0");
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), "+T0");
        for (SceneObject* t : targets) World().DestroyImmediate(t);
        Frames(1);
    }
}

TEST_F(DetectOnlyTest, MovedBodiesAreFoundWhereTheyStandNowTheirParentsMovesIncluded) {
    // Each target starts aside of a standing trigger and is moved onto it by code: directly, or by
    // moving the object it sits under.
    for (Kind kind : {Kind::Static, Kind::Kinematic, Kind::DetectOnly})
        for (bool throughParent : {false, true}) {
            SCOPED_TRACE(std::string(Name(kind)) + (throughParent ? ", its parent moved" : ", moved itself"));
            SceneObject* holder = World().CreateObject("Holder");
            SceneObject* target = Target(kind, {5, 0, 0}, "Target", &holder->GetTransform());
            SceneObject* bullet = Bullet({0, 0.5f, 0}, 0);
            std::vector<std::string> seen;
            Record(*bullet, seen);
            Seconds(0.5f);
            EXPECT_TRUE(seen.empty());
            if (throughParent) holder->GetTransform().SetPosition({-5, 0, 0});
            else target->GetTransform().SetPosition({0, 0, 0});
            Seconds(0.5f);
            EXPECT_EQ(seen, std::vector<std::string>{"+Target"});
            // Moved away again, the contact ends.
            target->GetTransform().SetPosition({0, 0, 4});
            Seconds(0.5f);
            EXPECT_EQ(seen, (std::vector<std::string>{"+Target", "-Target"}));
            World().DestroyImmediate(bullet);
            World().DestroyImmediate(holder);
            Frames(1);
        }
}

TEST_F(DetectOnlyTest, ADetectOnlyBodyPushesNothingButStopsRays) {
    SceneObject* ground = World().CreateObject("Ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    SceneObject* pusher = Target(Kind::DetectOnly, {-2, 0, 0}, "Pusher");
    SceneObject* crate = World().CreateObject("Crate");
    crate->GetTransform().SetPosition({0, 0.5f, 0});
    crate->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
    crate->AddComponent<RigidBody>();
    Frames(30);
    const float x = crate->GetTransform().Position().x;
    for (int i = 0; i < 120; ++i) {
        pusher->GetTransform().SetPosition({-2 + static_cast<float>(i) * 0.03f, 0, 0});
        Frames(1);
    }
    EXPECT_NEAR(crate->GetTransform().Position().x, x, 1e-3f);  // the box went through it

    pusher->GetTransform().SetPosition({0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(PhysicsWorld::Current().Raycast({0, 0.5f, 10}, {0, 0, -1}, 20, hit));
    EXPECT_EQ(hit.collider->GetSceneObject().Name(), "Pusher");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The nearer of a simulated and a detect-only body wins.
    pusher->GetTransform().SetPosition({0, 0, -3});
    ASSERT_TRUE(PhysicsWorld::Current().Raycast({0, 0.5f, 10}, {0, 0, -1}, 20, hit));
    EXPECT_EQ(hit.collider->GetSceneObject().Name(), "Crate");
}

}  // namespace
