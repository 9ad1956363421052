// One crowd update of many agents crossing one navigation mesh with obstacles; each agent picks a
// new destination when it arrives. And the cost of one destination request.
#include <benchmark/benchmark.h>

#include "engine/core/main_loop.h"
#include "engine/core/random.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_source.h"

namespace {

using namespace Engine;

// A 100 x 100 m floor with 16 blocks in a grid, its mesh built.
void BuildFloorWithBlocks(World& world) {
    SceneObject* level = world.CreateObject("Level");
    SceneObject* floor = world.CreateObject("Floor", &level->GetTransform());
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<NavMeshSource>()->SetSize({100, 1, 100});
    for (int i = 0; i < 16; ++i) {
        SceneObject* o = world.CreateObject("Block", &level->GetTransform());
        o->GetTransform().SetPosition({-30 + (i % 4) * 20.0f, 1, -30 + (i / 4) * 20.0f});
        auto* s = o->AddComponent<NavMeshSource>();
        s->SetSize({4, 2, 4});
        s->SetArea(NavArea::Obstacle);
    }
    NavMesh::Build(*level);
}

void BM_AgentsPerUpdate(benchmark::State& state) {
    Runtime runtime;
    World& world = runtime.GetWorld();
    BuildFloorWithBlocks(world);
    NavMesh& nav = NavMesh::Current();
    const int count = static_cast<int>(state.range(0));
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    auto randomPoint = [&] { return Vec3{-45 + 90 * next(), 0, -45 + 90 * next()}; };
    std::vector<NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
        SceneObject* o = world.CreateObject("Agent");
        o->GetTransform().SetPosition({-45 + (i % 40) * 2.25f, 0, -45 + (i / 40 % 40) * 2.25f});
        auto* a = o->AddComponent<NavAgent>();
        a->SetRadius(0.4f);
        a->SetDestination(randomPoint());
        agents.push_back(a);
    }
    for (auto _ : state) {
        nav.Update(1.0f / 60.0f);
        state.PauseTiming();
        for (NavAgent* a : agents)
            if (a->RemainingDistance() < 0.5f) a->SetDestination(randomPoint());
        state.ResumeTiming();
    }
    state.counters["agents"] = static_cast<double>(nav.AgentCount());
    state.counters["capacity"] = nav.Capacity();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AgentsPerUpdate)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// One SetDestination of an agent among 1,000 on the same mesh: to a point on the floor (argument 0),
// or to one 1 to 6 m beyond its edge (argument 1), which the agent takes to the floor's nearest edge.
void BM_SetDestination(benchmark::State& state) {
    Runtime runtime;
    World& world = runtime.GetWorld();
    BuildFloorWithBlocks(world);
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 1000; ++i) {
        SceneObject* o = world.CreateObject("Agent");
        o->GetTransform().SetPosition({-45 + (i % 40) * 2.25f, 0, -45 + (i / 40 % 40) * 2.25f});
        auto* a = o->AddComponent<NavAgent>();
        a->SetRadius(0.4f);
        agents.push_back(a);
    }
    const bool offMesh = state.range(0) == 1;
    std::vector<Vec3> targets(4096);
    for (Vec3& t : targets) {
        t = {-45 + 90 * next(), 0, -45 + 90 * next()};
        if (offMesh) t.z = 51 + 5 * next();  // the floor ends at z = 50
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(agents[i % agents.size()]->SetDestination(targets[i % targets.size()]));
        ++i;
    }
}
BENCHMARK(BM_SetDestination)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
