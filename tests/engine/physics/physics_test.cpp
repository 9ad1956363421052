// Rigid bodies, colliders and trigger contacts stepped by the main loop's fixed step.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/trigger_events.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

// Checks the physics simulation end to end: impulses, gravity and rest, kinematic motion, trigger
// contacts, explosions, cloning, argument checks and raycasts. The tests build objects in the test
// world through the fixture's helpers, or by hand where a shape other than a sphere is needed,
// then advance time with Frames or Seconds and read back velocities, transforms or counters filled
// by trigger handlers. Settings and impulses are applied before time advances, so several tests
// also show that state set on a body before its first step survives into the simulation. Tests
// that loop over cases in one world destroy their objects at the end of a round, since leftovers
// would add contacts or bodies to the next.
class PhysicsTest : public Testing::EngineTest {
protected:
    // The box is 1 m thick and centred at y = -0.5, so its upper face lies exactly at y = 0.
    // Resting heights elsewhere follow from that: a 1 m crate settles with its centre at 0.5.
    SceneObject* Ground() {
        SceneObject* g = World().CreateObject("Ground");
        g->GetTransform().SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
        return g;
    }
    // Gravity stays on unless the caller turns it off through Body, which tests needing straight,
    // constant-speed flight do before time advances.
    SceneObject* Ball(const Vec3& at, float mass = 1, float radius = 0.5f, bool trigger = false) {
        SceneObject* o = World().CreateObject("Ball");
        o->GetTransform().SetPosition(at);
        auto* c = o->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        o->AddComponent<RigidBody>()->SetMass(mass);
        return o;
    }
    // Dereferences the lookup unchecked, so the object must still carry a RigidBody; a null result
    // here would crash the test, not fail it.
    static RigidBody& Body(SceneObject* o) { return *o->GetComponent<RigidBody>(); }
};

TEST_F(PhysicsTest, AnImpulseChangesVelocityByImpulseOverMass) {
    struct Case { float mass; Vec3 impulse; };
    // The expected velocities are 50 / 1 = 50 m/s along z, 5 / 0.1 = 50 m/s along x, and (0, 8,
    // -2) / 4 = (0, 2, -0.5). They cover a unit, a light and a heavy mass, and more than one axis.
    const Case cases[] = {{1, {0, 0, 50}}, {0.1f, {5, 0, 0}}, {4, {0, 8, -2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        SceneObject* o = Ball({0, 10, 0}, c.mass);
        Body(o).SetUseGravity(false);
        Body(o).AddImpulse(c.impulse);  // before the body joins the simulation
        const Vec3 expected = c.impulse / c.mass;
        EXPECT_NEAR(Vec3::Distance(Body(o).Velocity(), expected), 0, 1e-4f);
        // Distance is worked out from the steps really taken, at 0.02 s each, because frames and
        // fixed steps need not match one to one. At 50 m/s a single miscounted step would shift
        // the expected position by a whole metre, far beyond the 1e-3 tolerance.
        const auto steps0 = PhysicsWorld::Current().StepCount();
        Frames(6);
        const float flown = 0.02f * static_cast<float>(PhysicsWorld::Current().StepCount() - steps0);
        EXPECT_NEAR(Vec3::Distance(Body(o).Velocity(), expected), 0, 1e-3f);
        EXPECT_NEAR(Vec3::Distance(o->GetTransform().Position(), Vec3{0, 10, 0} + expected * flown), 0, 1e-3f);
        // Once simulated, a second impulse adds to the velocity at once.
        Body(o).AddImpulse(c.impulse);
        EXPECT_NEAR(Vec3::Distance(Body(o).Velocity(), expected * 2), 0, 1e-3f);
        World().DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreImpulsesAndFollowTheirTransform) {
    SceneObject* o = Ball({0, 1, 0});
    Body(o).SetIsKinematic(true);
    Body(o).AddImpulse({0, 0, 10});
    Frames(3);
    EXPECT_EQ(Body(o).Velocity(), Vec3{});
    EXPECT_EQ(o->GetTransform().Position(), (Vec3{0, 1, 0}));
    // A kinematic body is moved by writing its transform; the body's own position is compared only
    // after frames have run, as the simulation picks the move up from there.
    o->GetTransform().SetPosition({2, 1, 0});
    Frames(2);
    EXPECT_NEAR(Body(o).Position().x, 2, 1e-5f);
}

TEST_F(PhysicsTest, ADynamicBodyFallsOntoTheStaticGroundAndRests) {
    Ground();
    SceneObject* box = World().CreateObject("Crate");
    box->GetTransform().SetPosition({0, 3, 0});
    box->AddComponent<BoxCollider>();
    box->AddComponent<RigidBody>();
    Frames(30);
    // The upper bound proves only that falling reaches the transform while the crate is in motion;
    // the checks after three more seconds cover where it ends up.
    EXPECT_LT(box->GetTransform().Position().y, 2.5f);  // the pose is written back
    Seconds(3);
    EXPECT_NEAR(box->GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(Body(box).Velocity().Length(), 0, 0.05f);
}

TEST_F(PhysicsTest, AFastLightBodyCrossingAThinTriggerIsReportedOnce) {
    // Either side may be the trigger: a solid bullet through a trigger wall, or a trigger bullet
    // (the game's bullets) through a thin solid target.
    struct Case { const char* name; float mass; bool bulletIsTrigger; };
    // The same impulse of 50 gives each speed by mass: 50 / 0.2 = 250 m/s, 50 / 1 = 50 m/s, 50 /
    // 0.1 = 500 m/s. The names quote these results, so a changed mass or impulse needs a changed
    // name.
    const Case cases[] = {{"solid bullet, 250 m/s", 0.2f, false}, {"solid bullet, 50 m/s", 1, false},
                          {"trigger bullet, 500 m/s", 0.1f, true}, {"trigger bullet, 50 m/s", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* wall = World().CreateObject("Wall");
        // Steps of 0.02 s cover 5 m, 1 m or 10 m, so a bullet stands at z = 10 at one step end and
        // at 15, 11 or 20 at the next. The wall spans only 10.29 to 10.31 and the bullet's radius
        // is 0.05, so they overlap at no step end: the contact can be found only by sweeping the
        // path between them.
        wall->GetTransform().SetPosition({0, 1, 10.3f});  // between two step ends at every speed
        auto* wc = wall->AddComponent<BoxCollider>();
        wc->SetSize({4, 4, 0.02f});
        // Exactly one side is a trigger in each case. Were neither one, the wall would block the
        // bullet and the final position check would fail.
        wc->SetIsTrigger(!c.bulletIsTrigger);
        SceneObject* bullet = Ball({0, 1, 0}, c.mass, 0.05f, c.bulletIsTrigger);
        Body(bullet).SetUseGravity(false);
        int bulletSaw = 0, wallSaw = 0;
        // The comparison binds before the addition, so the counter grows by one only when the
        // other side is this very collider. A repeated report would make it 2 and fail the test.
        TriggerEvents::Of(*bullet).SubscribeEnter([&](Collider& other) { bulletSaw += &other == wc; });
        TriggerEvents::Of(*wall).SubscribeEnter([&](Collider& other) { wallSaw += other.GetSceneObject().Name() == "Ball"; });
        Body(bullet).AddImpulse({0, 0, 50});
        Frames(60);
        EXPECT_EQ(bulletSaw, 1);
        EXPECT_EQ(wallSaw, 1);
        EXPECT_GT(bullet->GetTransform().Position().z, 10.5f);  // a trigger does not stop it
        World().DestroyImmediate(bullet);
        World().DestroyImmediate(wall);
    }
}

TEST_F(PhysicsTest, TriggerExitFollowsEnterForASlowBody) {
    SceneObject* zone = World().CreateObject("Zone");
    auto* zc = zone->AddComponent<BoxCollider>();
    zc->SetSize({2, 2, 2});
    zc->SetIsTrigger(true);
    SceneObject* ball = Ball({-3, 0, 0}, 1, 0.25f);
    Body(ball).SetUseGravity(false);
    // The ball touches the zone when its centre reaches x = -1.25 (half extent 1 plus radius
    // 0.25), after 1.75 / 3 = 0.58 s, and leaves it at x = 1.25, after 4.25 / 3 = 1.42 s. The
    // check at 1 s therefore falls inside the overlap and the one at 2.5 s well after it.
    Body(ball).SetVelocity({3, 0, 0});
    std::vector<std::string> seen;
    auto& ev = TriggerEvents::Of(*zone);
    ev.SubscribeEnter([&](Collider&) { seen.push_back("enter"); });
    ev.SubscribeExit([&](Collider&) { seen.push_back("exit"); });
    Seconds(1);
    EXPECT_EQ(seen, std::vector<std::string>{"enter"});
    Seconds(1.5f);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(PhysicsTest, AnExplosionPushesPartsOutwardAndUp) {
    const Vec3 centre{0, 0.5f, 0};
    struct Part { Vec3 at; bool reached; };
    // Horizontal distances from the centre are 1, 2, about 2.12 and 6 m. With a radius of 5 only
    // the last part is out of reach, and its velocity must stay exactly zero.
    const Part parts[] = {{{1, 0.5f, 0}, true}, {{0, 0.5f, -2}, true}, {{-1.5f, 0.5f, 1.5f}, true}, {{6, 0.5f, 0}, false}};
    std::vector<SceneObject*> objects;
    for (const Part& p : parts) {
        SceneObject* o = World().CreateObject("Part");
        o->GetTransform().SetPosition(p.at);
        o->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
        auto* rb = o->AddComponent<RigidBody>();
        rb->SetUseGravity(false);
        rb->AddExplosionImpulse(10, centre, 5, 1);
        objects.push_back(o);
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        const Vec3 v = Body(objects[i]).Velocity();
        if (!parts[i].reached) {
            EXPECT_EQ(v, Vec3{});
            continue;
        }
        // Only the horizontal direction is compared, as the upward lift would tilt the full
        // vector. The parts sit level with the centre, so any upward speed comes from the last
        // argument of the explosion call.
        const Vec3 out = Vec3{parts[i].at.x, 0, parts[i].at.z}.Normalized();
        EXPECT_GT(Vec3::Dot(Vec3{v.x, 0, v.z}.Normalized(), out), 0.999f);
        EXPECT_GT(v.y, 0);
    }
    // Fall-off: the nearest part flies fastest.
    EXPECT_GT(Body(objects[0]).Velocity().Length(), Body(objects[1]).Velocity().Length());
    Frames(30);
    // The bound of 3 stands for the parts the explosion reaches, which come first in the table; a
    // new entry there must keep this order or change the bound.
    for (std::size_t i = 0; i < 3; ++i) {
        const Vec3 p = objects[i]->GetTransform().Position();
        EXPECT_GT(Vec3(p.x, 0, p.z).Length(), Vec3(parts[i].at.x, 0, parts[i].at.z).Length() + 0.1f);
        EXPECT_GT(p.y, 0.6f);
    }
    // A part at the very centre goes straight up.
    SceneObject* mid = Ball(centre);
    // There is no outward direction at the centre, so the whole impulse goes up even with a lift
    // of 0. The mass is 1, hence 10 m/s.
    Body(mid).AddExplosionImpulse(10, centre, 5, 0);
    EXPECT_NEAR(Vec3::Distance(Body(mid).Velocity(), {0, 10, 0}), 0, 1e-4f);
}

TEST_F(PhysicsTest, BodiesRemovedInsideAContactHandlerAreSafe) {
    // Every way of taking a body or collider away, done from the handler of its own contact.
    enum class Action { DestroyBullet, DestroyBulletNow, DestroyTargetNow, DisableCollider, DestroyRigidBodyNow, DeactivateBullet };
    const Action actions[] = {Action::DestroyBullet, Action::DestroyBulletNow, Action::DestroyTargetNow,
                              Action::DisableCollider, Action::DestroyRigidBodyNow, Action::DeactivateBullet};
    auto* physics = &PhysicsWorld::Current();
    for (Action action : actions) {
        SCOPED_TRACE(static_cast<int>(action));
        SceneObject* target = World().CreateObject("Target");
        target->GetTransform().SetPosition({0, 0, 5});
        auto* tc = target->AddComponent<BoxCollider>();
        tc->SetSize({20, 4, 0.5f});
        tc->SetIsTrigger(true);
        // Handles rather than raw pointers, because some actions destroy bullets during the
        // contact and the clean-up below must be able to tell which are gone.
        std::vector<Handle<SceneObject>> bullets;
        for (int i = 0; i < 8; ++i) {
            // The bullets stand at x = -4 to 3, inside the target's 20 m width, and share one z
            // and one speed (5 / 0.1 = 50 m/s). They reach the target in the same step, so a
            // handler removes things while other contacts of that step are still waiting.
            SceneObject* b = Ball({i - 4.0f, 0, 0}, 0.1f, 0.05f);
            Body(b).SetUseGravity(false);
            Body(b).AddImpulse({0, 0, 5});
            bullets.push_back(b);
        }
        Frames(1);
        int hits = 0;
        TriggerEvents::Of(*target).SubscribeEnter([&](Collider& other) {
            ++hits;
            SceneObject& b = other.GetSceneObject();
            switch (action) {
                case Action::DestroyBullet: World().Destroy(&b); break;
                case Action::DestroyBulletNow: World().DestroyImmediate(&b); break;
                case Action::DestroyTargetNow: World().DestroyImmediate(target); break;
                case Action::DisableCollider: other.SetEnabled(false); break;
                // Removes just the component: the bullet and its collider live on, and the loop
                // after the run destroys them.
                case Action::DestroyRigidBodyNow: World().DestroyImmediate(b.GetComponent<RigidBody>()); break;
                case Action::DeactivateBullet: b.SetActive(false); break;
            }
        });
        Frames(30);
        // Destroying the target ends its handler after the first contact of the step.
        EXPECT_EQ(hits, action == Action::DestroyTargetNow ? 1 : 8);
        Frames(2);
        for (auto& b : bullets)
            if (b) World().DestroyImmediate(b.Get());
        Frames(1);
        // The target has no RigidBody, yet its lone collider counts as one body. A higher number
        // would mean that a bullet's body outlived its object.
        EXPECT_EQ(physics->BodyCount(), action == Action::DestroyTargetNow ? 0u : 1u);
        // Clears the target, where it still exists, so the next action's body count starts from
        // nothing.
        for (auto* o : World().FindObjectsOfType<BoxCollider>()) World().DestroyImmediate(&o->GetSceneObject());
        Frames(1);
    }
}

TEST_F(PhysicsTest, SubscribersSkipCollidersDestroyedBeforeThemAndDisposedTokensEnd) {
    SceneObject* zone = World().CreateObject("Zone");
    auto* zc = zone->AddComponent<BoxCollider>();
    zc->SetSize({4, 4, 4});
    zc->SetIsTrigger(true);
    // The ball starts inside the zone, so the contact arises without any motion.
    SceneObject* ball = Ball({0, 0, 0}, 1, 0.25f);
    Body(ball).SetUseGravity(false);
    auto& events = TriggerEvents::Of(*zone);
    int first = 0, second = 0, disposed = 0;
    events.SubscribeEnter([&](Collider& other) { ++first; World().DestroyImmediate(&other.GetSceneObject()); });
    events.SubscribeEnter([&](Collider&) { ++second; });
    // Disposing the returned token ends this subscription before a contact can occur. The two
    // tokens above are simply dropped, and the first handler still runs, so letting go of a token
    // does not unsubscribe.
    events.SubscribeEnter([&](Collider&) { ++disposed; }).Dispose();
    Frames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(disposed, 0);
    EXPECT_EQ(PhysicsWorld::Current().BodyCount(), 1u);
}

TEST_F(PhysicsTest, AKinematicBodyPushesADynamicOne) {
    Ground();
    SceneObject* pusher = World().CreateObject("Pusher");
    pusher->GetTransform().SetPosition({-2, 0.5f, 0});
    pusher->AddComponent<BoxCollider>();
    pusher->AddComponent<RigidBody>()->SetIsKinematic(true);
    SceneObject* crate = World().CreateObject("Crate");
    crate->GetTransform().SetPosition({0, 0.5f, 0});
    crate->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
    crate->AddComponent<RigidBody>();
    for (int i = 0; i < 120; ++i) {
        // The pusher's last position is -2 + 119 * 0.03 = 1.57, which puts its front face at 2.07.
        // The crate, starting at x = 0, has to be shoved well past 1.0 to stay ahead of it.
        pusher->GetTransform().SetPosition({-2 + i * 0.03f, 0.5f, 0});
        Frames(1);
    }
    EXPECT_GT(crate->GetTransform().Position().x, 1.0f);
}

TEST_F(PhysicsTest, InstantiateClonesBodiesAndColliders) {
    auto bullet = SceneObject::CreateDetached("Bullet");
    auto* sc = bullet->AddComponent<SphereCollider>();
    sc->SetRadius(0.1f);
    sc->SetIsTrigger(true);
    bullet->AddComponent<RigidBody>()->SetMass(0.25f);
    bullet->GetComponent<RigidBody>()->SetUseGravity(false);
    bullet->AddComponent<CapsuleCollider>()->SetEnabled(false);
    bullet->AddComponent<TriggerEvents>();
    SceneObject* clone = World().Instantiate(bullet.get(), Vec3{0, 2, 0}, Quat::Identity());
    auto* rb = clone->GetComponent<RigidBody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->Mass(), 0.25f);
    EXPECT_FALSE(rb->UseGravity());
    EXPECT_TRUE(clone->GetComponent<SphereCollider>()->IsTrigger());
    EXPECT_FLOAT_EQ(clone->GetComponent<SphereCollider>()->Radius(), 0.1f);
    rb->AddImpulse({1, 0, 0});
    Frames(3);
    // An impulse of 1 on the cloned mass of 0.25 gives 4 m/s, which shows that the copied mass
    // drives the simulation and is not merely reported by the getter.
    EXPECT_NEAR(rb->Velocity().x, 4, 1e-4f);
    EXPECT_GT(clone->GetTransform().Position().x, 0.1f);
}

TEST_F(PhysicsTest, InvalidSettingsThrow) {
    SceneObject* o = Ball({0, 0, 0});
    EXPECT_THROW(Body(o).SetMass(0), ArgumentOutOfRangeError);
    EXPECT_THROW(Body(o).SetDrag(-1), ArgumentOutOfRangeError);
    EXPECT_THROW(Body(o).AddExplosionImpulse(1, {}, -1), ArgumentOutOfRangeError);
    EXPECT_THROW(o->GetComponent<SphereCollider>()->SetRadius(0), ArgumentOutOfRangeError);
    EXPECT_THROW(o->AddComponent<BoxCollider>()->SetSize({1, 0, 1}), ArgumentOutOfRangeError);
    EXPECT_THROW(TriggerEvents::Of(*o).SubscribeEnter(nullptr), ArgumentNullError);
    RaycastHit hit;
    // The empty direction is a zero vector, which gives the ray nowhere to go, so it is refused
    // instead of being reported as a miss.
    EXPECT_THROW(PhysicsWorld::Current().Raycast({}, {}, 10, hit), ArgumentOutOfRangeError);
}

TEST_F(PhysicsTest, RaycastFindsTheClosestSolidCollider) {
    Ground();
    SceneObject* zone = World().CreateObject("Zone");
    zone->GetTransform().SetPosition({0, 2, 0});
    zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
    Frames(1);
    RaycastHit hit;
    // The zone's box lies between the ray's start and the ground, but triggers are passed over by
    // default, so the hit is the ground's top face, 5 m down.
    ASSERT_TRUE(PhysicsWorld::Current().Raycast({0, 5, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.collider->GetSceneObject().Name(), "Ground");
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    // The extra argument lets triggers count, and the zone, being nearer than the ground, becomes
    // the closest hit.
    ASSERT_TRUE(PhysicsWorld::Current().Raycast({0, 5, 0}, {0, -1, 0}, 20, hit, true));
    EXPECT_EQ(hit.collider->GetSceneObject().Name(), "Zone");
    EXPECT_FALSE(PhysicsWorld::Current().Raycast({0, 5, 0}, {0, 1, 0}, 20, hit));
}

}  // namespace
