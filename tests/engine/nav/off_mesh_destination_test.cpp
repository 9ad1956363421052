// Destinations off the navigation mesh: an agent heads for the nearest point it can reach, found
// within its destination extents; a point with no reachable mesh near it is refused with an error
// and leaves the agent as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_source.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

class OffMeshDestinationTest : public Testing::EngineTest {
protected:
    // A 24 x 24 floor (top at y = 0, |x|, |z| < 12) with a wall of 8 x 2 x 1 across the middle
    // (|x| < 4, |z| < 0.5), and beyond the floor's +x edge, across a 2 m gap, a 4 x 4 platform
    // (13 < x < 17, |z| < 2) that nothing connects to the floor. The mesh keeps 0.4 m from every edge.
    void SetUp() override {
        SceneObject* level = World().CreateObject("Level");
        auto box = [&](const char* name, const Vec3& at, const Vec3& size, NavArea area) {
            SceneObject* o = World().CreateObject(name, &level->GetTransform());
            o->GetTransform().SetPosition(at);
            auto* s = o->AddComponent<NavMeshSource>();
            s->SetSize(size);
            s->SetArea(area);
        };
        box("Floor", {0, -0.5f, 0}, {24, 1, 24}, NavArea::Walkable);
        box("Wall", {0, 1, 0}, {8, 2, 1}, NavArea::Obstacle);
        box("Platform", {15, -0.5f, 0}, {4, 1, 4}, NavArea::Walkable);
        NavMesh::Build(*level);
    }
    NavAgent* Agent(const Vec3& at) {
        SceneObject* o = World().CreateObject("Agent");
        o->GetTransform().SetPosition(at);
        return o->AddComponent<NavAgent>();
    }
    static float Flat(const Vec3& a, const Vec3& b) { return Vec2::Distance({a.x, a.z}, {b.x, b.z}); }
};

// The mesh's edge lies 0.6 m inside the floor's (0.4 m of erosion on 0.2 m voxels); an agent of the
// default radius (0.5 m) is kept its radius and a little more from it, or it could never arrive.
constexpr float kMeshEdge = 11.4f;
constexpr float kStand = kMeshEdge - 0.55f;
constexpr float kWallSide = 0.5f + 0.4f + 0.55f;  // the wall's half depth, the erosion, the agent

TEST_F(OffMeshDestinationTest, AnAgentSentOffTheMeshWalksToTheNearestPointItCanReach) {
    struct Case {
        const char* what;
        Vec3 target;
        Vec3 expected;  // where the reachable mesh is nearest the target, with room for the agent
    };
    const Case cases[] = {
        {"beyond an edge", {-3, 0, 16}, {-3, 0, kStand}},
        {"beyond a corner", {-16, 0, -15}, {-kStand, 0, -kStand}},
        {"under the floor", {5, -3, 6}, {5, 0, 6}},
        {"inside the wall", {2, 0, -0.2f}, {2, 0, -kWallSide}},
        // The platform is nearer, but no path leads onto it: the floor's edge facing it is the goal.
        {"on a platform it cannot reach", {14, 0, 1}, {kStand, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavAgent* agent = Agent({-6, 0, -6});
        ASSERT_TRUE(agent->SetDestination(c.target));
        EXPECT_LT(Flat(agent->Destination(), c.expected), 0.25f) << agent->Destination().x << ", " << agent->Destination().z;
        EXPECT_NEAR(agent->Destination().y, 0, 0.15f);
        Seconds(12);
        EXPECT_LT(Flat(agent->GetTransform().Position(), agent->Destination()), 0.1f) << "it never arrived";
        EXPECT_LT(agent->Velocity().Length(), 0.05f);
        World().DestroyImmediate(&agent->GetSceneObject());
    }
    EXPECT_TRUE(Logged().Texts(LogLevel::Error).empty());
}

TEST_F(OffMeshDestinationTest, ADestinationWithNoReachableMeshNearIsAnErrorAndTheAgentStaysPut) {
    NavAgent* agent = Agent({-6, 0, -6});
    const Vec3 start = agent->GetTransform().Position();
    EXPECT_FALSE(agent->SetDestination({0, 0, 40}));
    EXPECT_FALSE(agent->HasDestination());
    const auto errors = Logged().Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("NavAgent Agent"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("(0, 0, 40)"), std::string::npos) << errors[0];
    Seconds(2);
    EXPECT_LT(Flat(agent->GetTransform().Position(), start), 0.01f);
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), 0);

    // The search box is the agent's: widened, the same point leads to the floor's far edge.
    EXPECT_THROW(agent->SetDestinationExtents({30, 0, 30}), ArgumentOutOfRangeError);
    agent->SetDestinationExtents({30, 4, 30});
    ASSERT_TRUE(agent->SetDestination({0, 0, 40}));
    EXPECT_LT(Flat(agent->Destination(), {0, 0, kStand}), 0.25f);
    EXPECT_EQ(Logged().Count(LogLevel::Error), 1);
}

TEST_F(OffMeshDestinationTest, ARefusedDestinationLeavesAWalkingOrStoppedAgentAsItWas) {
    NavAgent* walker = Agent({-8, 0, -6});
    ASSERT_TRUE(walker->SetDestination({8, 0, -6}));
    Seconds(1);
    EXPECT_FALSE(walker->SetDestination({60, 0, -6}));
    EXPECT_EQ(walker->Destination(), (Vec3{8, walker->Destination().y, -6}));
    Seconds(6);
    EXPECT_LT(Flat(walker->GetTransform().Position(), {8, 0, -6}), 0.3f);

    // A stopped agent keeps an off-mesh destination moved onto the mesh and walks there when resumed.
    NavAgent* stopped = Agent({-8, 0, 6});
    stopped->Stop();
    ASSERT_TRUE(stopped->SetDestination({-8, 0, 15}));
    Seconds(1);
    EXPECT_LT(stopped->Velocity().Length(), 0.01f);
    stopped->SetStopped(false);
    Seconds(5);
    EXPECT_LT(Flat(stopped->GetTransform().Position(), {-8, 0, kStand}), 0.25f);
    EXPECT_EQ(Logged().Count(LogLevel::Error), 1);
}

}  // namespace
