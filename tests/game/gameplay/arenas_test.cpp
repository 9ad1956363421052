// The authored arenas: each level template carries the level runtime, a spawn point and the tower's
// place; its navigation mesh builds from the floor and routes an agent from the spawn point to the
// tower around every obstacle; the three arenas look different.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/assets/asset_database.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/time_controller.h"
#include "game/gameplay/wave_controller.h"
#include "tests/support/engine_test.h"

namespace {

using namespace Oskerra::Quorrin;

// Runs each TEST_P below once per level name given at the instantiation. The tests work on an
// instance made from the template, and the helpers take the root of that instance.
class ArenaTest : public Testing::EngineTest, public testing::WithParamInterface<const char*> {
protected:
    // The parameter becomes part of the asset path, so "Level2" loads levels/Level2.json. The
    // std::string is needed because two C strings can't be joined with +.
    Core::LevelData& Template() { return runtime.Service<Engine::AssetDatabase>().Load<Core::LevelData>(std::string("levels/") + GetParam() + ".json"); }
    // Keeps the sources whose area is Obstacle, so the floor the mesh is built from doesn't count
    // as something to avoid.
    static std::vector<Engine::NavMeshSource*> Obstacles(Engine::SceneObject& root) {
        std::vector<Engine::NavMeshSource*> out;
        for (auto* s : root.GetComponentsInChildren<Engine::NavMeshSource>())
            if (s->Area() == Engine::NavArea::Obstacle) out.push_back(s);
        return out;
    }
    // True when the point lies inside the obstacle's footprint (its box seen from above).
    static bool InFootprint(const Engine::NavMeshSource& obstacle, const Engine::Vec3& world) {
        // Going into the obstacle's own space first lets a turned obstacle be tested as an upright
        // box. The centre is subtracted because the box may sit off the transform's origin.
        const Engine::Vec3 local = obstacle.GetTransform().InverseTransformPoint(world) - obstacle.Center();
        const Engine::Vec3& s = obstacle.Size();
        // Height is ignored. With a width of 2, a local x of 0.9 is inside and exactly 1 is not,
        // so touching an edge is allowed.
        return std::abs(local.x) < s.x / 2 && std::abs(local.z) < s.z / 2;
    }
};

TEST_P(ArenaTest, CarriesTheLevelRuntimeASpawnPointAndThePlaceOfTheTower) {
    Core::LevelData* level = Engine::World::Current().Instantiate(&Template(), Engine::Vec3{}, Engine::Quat::Identity());
    ASSERT_NE(level->WaveController(), nullptr);
    ASSERT_NE(level->TimeController(), nullptr);
    ASSERT_NE(level->BotSpawner(), nullptr);
    // The pointers above are asserted, not just expected, because this line dereferences the
    // spawner.
    Engine::Transform* spawn = level->BotSpawner()->SpawnPoint();
    ASSERT_NE(spawn, nullptr);
    // Ties the spawn point to this instance: a reference still pointing into the template would
    // fail here.
    EXPECT_TRUE(spawn->IsChildOf(&level->GetTransform()));
    EXPECT_NE(level->GetTransform().Find("Tower"), nullptr);
    EXPECT_FALSE(Obstacles(level->GetSceneObject()).empty());
}

TEST_P(ArenaTest, AnAgentFromTheSpawnPointReachesTheTowerAroundEveryObstacle) {
    Core::LevelData* level = Engine::World::Current().Instantiate(&Template(), Engine::Vec3{}, Engine::Quat::Identity());
    Engine::SceneObject& root = level->GetSceneObject();
    // The mesh has to be built before anything samples it or asks for a route; a result of zero or
    // less ends the test here.
    ASSERT_GT(Engine::NavMesh::Build(root), 0);
    const auto obstacles = Obstacles(root);
    Engine::NavMesh& mesh = Engine::NavMesh::Current();
    for (auto* o : obstacles) {
        Engine::Vec3 onMesh;
        // Sampling at the obstacle's origin must find no walkable point within 0.3 m. EXPECT lets
        // the loop go on and name each obstacle that fails.
        EXPECT_FALSE(mesh.SamplePosition(o->GetTransform().Position(), 0.3f, onMesh)) << o->GetSceneObject().Name() << " is walkable";
    }

    const Engine::Vec3 tower = level->GetTransform().Find("Tower")->Position();
    // A bare object with just an agent stands in for a bot, so the route is tested without
    // spawning, targeting or the movement system.
    Engine::SceneObject* bot = World().CreateObject("Agent");
    bot->GetTransform().SetPosition(level->BotSpawner()->SpawnPoint()->Position());
    auto* agent = bot->AddComponent<Engine::NavAgent>();
    agent->SetRadius(0.4f);
    ASSERT_TRUE(agent->SetDestination(tower));
    bool arrived = false;
    // At most 1200 frames, which is 20 seconds at 60 frames per second. An agent that gets stuck
    // ends the loop with arrived still false.
    for (int frame = 0; frame < 60 * 20 && !arrived; ++frame) {
        Frames(1);
        const Engine::Vec3 p = bot->GetTransform().Position();
        // Checked after each frame, so cutting through a corner is caught on the way and not just
        // at the end. It tests the agent's centre; its 0.4 m radius is not added.
        for (auto* o : obstacles) ASSERT_FALSE(InFootprint(*o, p)) << "inside " << o->GetSceneObject().Name() << " at frame " << frame;
        // Measured on the ground plane, so a tower whose origin is above the floor can still be
        // reached. Within 1 m counts as arrived.
        arrived = Engine::Vec2::Distance({p.x, p.z}, {tower.x, tower.z}) < 1.0f;
    }
    EXPECT_TRUE(arrived);
}

INSTANTIATE_TEST_SUITE_P(Levels, ArenaTest, testing::Values("Level1", "Level2", "Level3"));

// Compares the levels with one another, so it needs all three in one run and makes its own runtime
// instead of using the parameterised fixture.
TEST(Arenas, EachArenaHasItsOwnFloorColourAndObstacleLayout) {
    Engine::Runtime runtime;
    auto& db = runtime.Service<Engine::AssetDatabase>();
    // Sets drop duplicates, so a size of three proves that no two levels share a value.
    std::set<std::string> floors, layouts;
    for (const char* name : {"Level1", "Level2", "Level3"}) {
        Engine::SceneObject& root = db.LoadTemplate(std::string("levels/") + name + ".json");
        Engine::Transform* floor = root.GetTransform().Find("Floor");
        ASSERT_NE(floor, nullptr) << name;
        floors.insert(floor->GetSceneObject().GetComponent<Engine::MeshRenderer>()->GetMaterial()->GetColor().ToHex());
        std::string layout;
        for (auto* s : root.GetComponentsInChildren<Engine::NavMeshSource>(true))
            if (s->Area() == Engine::NavArea::Obstacle) {
                const Engine::Vec3 p = s->GetTransform().LocalPosition();
                // Positions are cut to tenths: x = 3.25 and z = -1.5 add "32,-15;". Differences
                // too small to change a tenth don't make a layout distinct.
                layout += std::to_string(int(p.x * 10)) + "," + std::to_string(int(p.z * 10)) + ";";
            }
        layouts.insert(layout);
    }
    EXPECT_EQ(floors.size(), 3u);
    EXPECT_EQ(layouts.size(), 3u);
}

}  // namespace
