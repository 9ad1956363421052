// The arenas' floors against their navigation meshes: the mesh covers the visible floor (less the
// margin it keeps from edges and obstacles), and a fast bot from anywhere on the spawn ring has its
// point 10 m past the tower moved onto the floor behind the tower, where it can drive.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/assets/asset_database.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_source.h"
#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/es_nav_mesh_movement.h"
#include "game/gameplay/level_data.h"
#include "tests/support/engine_test.h"

namespace {

using namespace Oskerra::Quorrin;

class ArenaDrivePastTest : public Testing::EngineTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        auto& db = runtime.Service<Engine::AssetDatabase>();
        level = World().Instantiate(&db.Load<Core::LevelData>(std::string("levels/") + GetParam() + ".json"), Engine::Vec3{}, Engine::Quat::Identity());
        ASSERT_GT(Engine::NavMesh::Build(level->GetSceneObject()), 0);
        fastAgent = db.LoadTemplate("templates/bots/FastBot.json").GetComponent<Engine::NavAgent>();
        ASSERT_NE(fastAgent, nullptr);
        Engine::Transform* floor = level->GetTransform().Find("Floor");
        ASSERT_NE(floor, nullptr);
        // The floor is a unit cube scaled into place: its top face is the visible floor.
        const Engine::Vec3 c = floor->Position(), half = floor->LocalScale() * 0.5f;
        floorMin = {c.x - half.x, c.y + half.y, c.z - half.z};
        floorMax = {c.x + half.x, c.y + half.y, c.z + half.z};
    }
    // Inside a source's box seen from above, grown by `margin`.
    static bool InFootprint(const Engine::NavMeshSource& s, const Engine::Vec3& world, float margin) {
        const Engine::Vec3 local = s.GetTransform().InverseTransformPoint(world) - s.Center();
        const Engine::Vec3 scale = s.GetTransform().LossyScale();
        return std::abs(local.x) * scale.x < s.Size().x * scale.x / 2 + margin && std::abs(local.z) * scale.z < s.Size().z * scale.z / 2 + margin;
    }
    bool NearAnyBlock(const Engine::Vec3& p, float margin) const {
        for (auto* s : level->GetSceneObject().GetComponentsInChildren<Engine::NavMeshSource>())
            if (s->Area() != Engine::NavArea::Walkable && InFootprint(*s, p, margin)) return true;
        return false;
    }

    Core::LevelData* level = nullptr;
    const Engine::NavAgent* fastAgent = nullptr;
    Engine::Vec3 floorMin, floorMax;
};

TEST_P(ArenaDrivePastTest, TheMeshCoversTheVisibleFloor) {
    // The mesh keeps 0.4 m (the agent radius it is built for) from edges and obstacles, which its
    // 0.2 m voxels round up to at most 0.6 m.
    constexpr float kMargin = 0.6f;
    Engine::NavMesh& mesh = Engine::NavMesh::Current();
    int sampled = 0, missing = 0;
    std::string first;
    for (float x = floorMin.x + kMargin + 0.05f; x < floorMax.x - kMargin; x += 0.5f)
        for (float z = floorMin.z + kMargin + 0.05f; z < floorMax.z - kMargin; z += 0.5f) {
            const Engine::Vec3 p{x, floorMin.y, z};
            if (NearAnyBlock(p, kMargin)) continue;
            ++sampled;
            Engine::Vec3 on;
            if (mesh.SamplePosition(p, 0.15f, on)) continue;
            if (missing++ == 0) first = std::to_string(x) + ", " + std::to_string(z);
        }
    EXPECT_GT(sampled, 1000);
    EXPECT_EQ(missing, 0) << "floor points without mesh, first at " << first;
}

TEST_P(ArenaDrivePastTest, AFastBotsPointPastTheTowerLandsOnTheFloorBehindIt) {
    const Engine::Vec3 tower = level->GetTransform().Find("Tower")->Position();
    const Engine::Vec3 centre = level->BotSpawner()->SpawnPoint()->Position();
    float nearest = 1e9f, farthest = 0;
    int starts = 0;
    for (float radius : {6.0f, 8.0f})
        for (int i = 0; i < 24; ++i) {
            const float a = i * 2 * 3.14159265f / 24;
            const Engine::Vec3 start = centre + Engine::Vec3{std::cos(a) * radius, 0, std::sin(a) * radius};
            Engine::Vec3 on;
            // The spawner leaves out points off the walkable floor (in or beside an obstacle).
            if (!Engine::NavMesh::Current().SamplePosition(start, 1.0f, on) || Engine::Vec2::Distance({on.x, on.z}, {start.x, start.z}) > 0.05f) continue;
            SCOPED_TRACE(testing::Message() << "from " << start.x << ", " << start.z);
            ++starts;
            Engine::SceneObject* bot = World().Instantiate(&fastAgent->GetSceneObject(), start, Engine::Quat::Identity());
            Engine::NavAgent* agent = bot->GetComponent<Engine::NavAgent>();
            const Engine::Vec3 wanted = Systems::ESNavMeshMovement::DestinationFor(true, start, tower);
            ASSERT_TRUE(agent->SetDestination(wanted));
            const Engine::Vec3 d = agent->Destination();
            EXPECT_TRUE(d.x > floorMin.x && d.x < floorMax.x && d.z > floorMin.z && d.z < floorMax.z) << "off the floor at " << d.x << ", " << d.z;
            EXPECT_NEAR(d.y, floorMin.y, 0.15f);
            // Behind the tower as seen from the start.
            EXPECT_LT(Engine::Vec3::Dot(d - tower, start - tower), 0) << d.x << ", " << d.z;
            const float behind = Engine::Vec2::Distance({d.x, d.z}, {tower.x, tower.z});
            nearest = std::min(nearest, behind);
            farthest = std::max(farthest, behind);
            World().DestroyImmediate(bot);
        }
    EXPECT_GT(starts, 30);
    std::printf("%s: floor x %.1f..%.1f, z %.1f..%.1f; a fast bot's point past the tower lands %.2f to %.2f m from it\n", GetParam(), floorMin.x,
                floorMax.x, floorMin.z, floorMax.z, nearest, farthest);
    EXPECT_TRUE(Logged().Texts(Engine::LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, ArenaDrivePastTest, testing::Values("Level1", "Level2", "Level3"));

}  // namespace
