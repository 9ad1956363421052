// One fixed physics step with thousands of fast trigger bullets crossing a field of solid targets:
// the simulation, the manifold scan, the sweeps of fast bodies and the trigger deliveries.
#include <benchmark/benchmark.h>

#include "engine/core/main_loop.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/trigger_events.h"

namespace {

using namespace Engine;

void BM_BulletsWithTriggersPerFixedStep(benchmark::State& state) {
    Runtime runtime;
    World& world = runtime.GetWorld();
    PhysicsWorld& physics = PhysicsWorld::Current();
    SceneObject* ground = world.CreateObject("Ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    // Every bullet's callback adds to this one total, untimed first step included.
    std::int64_t contacts = 0;
    for (int i = 0; i < 40; ++i) {
        SceneObject* t = world.CreateObject("Target");
        // Targets stand 2 m apart in x from -40 to 38, staggered over five depths from z = 20 to
        // 32.
        t->GetTransform().SetPosition({-40 + i * 2.0f, 1, 20 + (i % 5) * 3.0f});
        t->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
    }
    const int count = static_cast<int>(state.range(0));
    std::vector<SceneObject*> bullets;
    for (int i = 0; i < count; ++i) {
        SceneObject* b = world.CreateObject("Bullet");
        // 80 bullets to a row, five heights from 0.5 to 1.7 m, then a new layer 8 m further back
        // every 400. Bullet 485 is at x = -35, y = 0.8, z = -8. Even columns line up with a
        // target, while odd ones pass between two.
        b->GetTransform().SetPosition({-40 + (i % 80) * 1.0f, 0.5f + (i / 80 % 5) * 0.3f, -(i / 400) * 8.0f});
        auto* c = b->AddComponent<SphereCollider>();
        c->SetRadius(0.05f);
        c->SetIsTrigger(true);
        auto* rb = b->AddComponent<RigidBody>();
        rb->SetMass(0.5f);
        rb->SetUseGravity(false);
        rb->AddImpulse({0, 0, 50});  // 100 m/s
        TriggerEvents::Of(*b).SubscribeEnter([&contacts](Collider&) { ++contacts; });
        bullets.push_back(b);
    }
    // One step outside the timing takes the cost of the first simulation; the contact average
    // below adds 1 to the iterations for it.
    physics.Step(0.02f);
    for (auto _ : state) {
        // At 100 m/s a bullet moves 2 m per step, more than a target's 1 m depth, so it can be in
        // front of one before the step and behind it after.
        physics.Step(0.02f);
        state.PauseTiming();
        for (SceneObject* b : bullets) {
            Transform& t = b->GetTransform();
            // Only the position changes, so the bullet keeps its speed and crosses the targets
            // again. The 80 m lap takes about 40 steps, which keeps contacts coming however long
            // the benchmark runs.
            if (t.Position().z > 40) t.SetPosition({t.Position().x, t.Position().y, -40});  // teleported back
        }
        state.ResumeTiming();
    }
    state.counters["bodies"] = static_cast<double>(physics.BodyCount());
    state.counters["contacts/step"] = benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(state.iterations() + 1));
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BulletsWithTriggersPerFixedStep)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
