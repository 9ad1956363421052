// Navigation meshes built from marked level geometry, and agents walking on them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_source.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

// Builds navigation meshes from boxes marked as sources, then runs frames while agents walk on
// them. Build turns a level's object tree into the current mesh, and agents in the scene join it
// and have their objects moved along it. Positions and speeds are compared with tolerances,
// because the mesh follows the floor only to within a voxel and agents stop near their goal, not
// exactly on it. All agents share the current mesh, so loops over several cases destroy theirs
// before the next case starts.
class NavTest : public Testing::EngineTest {
protected:
    // A 24 x 24 floor with its top at y = 0 and a wall of 8 x 2 x 1 across the middle (|x| < 4, |z| < 0.5).
    SceneObject* Level(bool withWall = true) {
        SceneObject* level = World().CreateObject("Level");
        SceneObject* floor = World().CreateObject("Floor", &level->GetTransform());
        // The box is 1 high and centred on its position, so y = -0.5 puts its top at 0.
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<NavMeshSource>()->SetSize({24, 1, 24});
        if (withWall) {
            SceneObject* wall = World().CreateObject("Wall", &level->GetTransform());
            // With a height of 2, a centre at y = 1 stands the wall on the floor.
            wall->GetTransform().SetPosition({0, 1, 0});
            auto* s = wall->AddComponent<NavMeshSource>();
            s->SetSize({8, 2, 1});
            // Marks the box as something to cut out of the walkable ground, not as ground to walk
            // on.
            s->SetArea(NavArea::Obstacle);
        }
        return level;
    }
    // The position is set before the component is added, so the agent looks for the mesh from its
    // intended place and not from the origin.
    NavAgent* Agent(const Vec3& at) {
        SceneObject* o = World().CreateObject("Agent");
        o->GetTransform().SetPosition(at);
        return o->AddComponent<NavAgent>();
    }
    // Tests the agent's centre against the wall's footprint and ignores height.
    static bool InsideWall(const Vec3& p) { return std::fabs(p.x) < 4 && std::fabs(p.z) < 0.5f; }
};

// The goal lies straight behind the wall. The extremes are gathered over all frames, because the
// end position alone would not reveal a short cut through the wall or a wrong top speed.
TEST_F(NavTest, AnAgentWalksAroundAnObstacleToItsDestination) {
    EXPECT_GT(NavMesh::Build(*Level()), 0);
    NavAgent* agent = Agent({0, 0, -6});
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({0, 0, 6}));
    Frames(1);
    // Round the corners at x = 4 and z = -0.5 and 0.5 the way is about 6.8 + 1 + 6.8 = 14.6 m.
    EXPECT_GT(agent->RemainingDistance(), 13);  // the way round is longer than the straight 12 m
    float widest = 0, fastest = 0;
    bool crossedWall = false;
    for (int frame = 0; frame < 60 * 15; ++frame) {
        Frames(1);
        const Vec3 p = agent->GetTransform().Position();
        crossedWall |= InsideWall(p);
        widest = std::max(widest, std::fabs(p.x));
        fastest = std::max(fastest, agent->Velocity().Length());
    }
    const Vec3 end = agent->GetTransform().Position();
    EXPECT_FALSE(crossedWall);
    // The wall reaches out to x = 4 on either side, so passing it means going further than that.
    EXPECT_GT(widest, 4);
    EXPECT_LT(Vec3::Distance(end, {0, 0, 6}), 0.3f);
    EXPECT_NEAR(fastest, agent->Speed(), 0.2f);
    EXPECT_LT(agent->Velocity().Length(), 0.05f);
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), 0);
    // The heading follows the direction of travel: the last leg goes toward +z.
    EXPECT_GT(agent->GetTransform().Forward().z, 0.5f);
}

// Stopping keeps the destination: the remaining distance is still reported while the agent stands,
// and SetStopped(false) sends it on without a new SetDestination.
TEST_F(NavTest, AStoppedAgentBrakesAndStaysUntilResumed) {
    NavMesh::Build(*Level());
    NavAgent* agent = Agent({-10, 0, -6});
    ASSERT_TRUE(agent->SetDestination({10, 0, -6}));
    Seconds(1.5f);
    EXPECT_GT(agent->Velocity().Length(), 3);
    agent->Stop();
    EXPECT_TRUE(agent->IsStopped());
    Seconds(1);
    const Vec3 held = agent->GetTransform().Position();
    // One second must be enough to brake fully; the position held here is then compared two
    // seconds later.
    EXPECT_LT(agent->Velocity().Length(), 0.01f);
    Seconds(2);
    EXPECT_LT(Vec3::Distance(agent->GetTransform().Position(), held), 0.01f);
    EXPECT_GT(agent->RemainingDistance(), 5);
    agent->SetStopped(false);
    Seconds(6);
    EXPECT_LT(Vec3::Distance(agent->GetTransform().Position(), {10, 0, -6}), 0.3f);
}

TEST_F(NavTest, AgentsPlacedJustOffTheMeshAreSnappedOn) {
    NavMesh::Build(*Level());
    struct Case { Vec3 placed; bool onMesh; };
    // The floor ends at x = 12, so 12.5 is half a metre outside and still snapped on. The last two
    // lie 48 m past the edge and 20 m above the floor, too far to join.
    const Case cases[] = {{{3, 0.8f, 5}, true}, {{3, -0.3f, 5}, true}, {{12.5f, 0, 5}, true}, {{60, 0, 0}, false}, {{0, 20, 5}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.placed.x << "," << c.placed.y << "," << c.placed.z);
        NavAgent* a = Agent(c.placed);
        EXPECT_EQ(a->IsOnNavMesh(), c.onMesh);
        EXPECT_EQ(a->SetDestination({-5, 0, 5}), c.onMesh);
        if (c.onMesh) {
            const Vec3 p = a->GetTransform().Position();
            EXPECT_NEAR(p.y, 0, 0.15f);
            EXPECT_LT(std::fabs(p.x), 12);
        }
        // Removed at once, without waiting for a frame, so the next case does not meet this agent
        // and the final count is 0.
        World().DestroyImmediate(&a->GetSceneObject());
    }
    EXPECT_EQ(NavMesh::Current().AgentCount(), 0u);
}

TEST_F(NavTest, DestinationsNeedAMeshAndAWalkableTarget) {
    NavAgent* early = Agent({0, 0, -6});
    EXPECT_FALSE(early->IsOnNavMesh());
    EXPECT_FALSE(early->SetDestination({0, 0, 6}));
    NavMesh::Build(*Level());
    EXPECT_TRUE(early->IsOnNavMesh());  // agents enabled before the build join it
    EXPECT_FALSE(early->SetDestination({0, 0, 40}));
    // A target in the middle of the wall may be refused or moved aside; what must not happen is an
    // accepted destination inside the wall.
    EXPECT_FALSE(early->SetDestination({0, 1, 0}) && InsideWall(early->Destination()));
    Vec3 onMesh;
    // The nearest open ground is at least 0.5 away in z, beyond the search distance of 0.4.
    EXPECT_FALSE(NavMesh::Current().SamplePosition({0, 0, 0}, 0.4f, onMesh));  // carved by the wall
    EXPECT_TRUE(NavMesh::Current().SamplePosition({0, 0, -3}, 0.4f, onMesh));
    SceneObject* empty = World().CreateObject("Empty");
    // An object without any source gives the build nothing to work with, which is an error and not
    // an empty mesh.
    EXPECT_THROW(NavMesh::Build(*empty), InvalidOperationError);
    EXPECT_TRUE(NavMesh::Current().HasMesh());  // a failed build keeps the old mesh
    EXPECT_THROW(early->SetSpeed(-1), ArgumentOutOfRangeError);
    EXPECT_THROW(early->SetRadius(0), ArgumentOutOfRangeError);
}

// The goal is 16 m away and the agent should halt about 3 m short of it. The lower bound of 2 m
// leaves room for braking.
TEST_F(NavTest, AnAgentStopsAtItsStoppingDistance) {
    NavMesh::Build(*Level(false));
    NavAgent* agent = Agent({-8, 0, 0});
    agent->SetStoppingDistance(3);
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    Seconds(8);
    const float left = Vec3::Distance(agent->GetTransform().Position(), {8, 0, 0});
    EXPECT_GT(left, 2.0f);
    EXPECT_LT(left, 3.1f);
    EXPECT_LT(agent->Velocity().Length(), 0.05f);
}

TEST_F(NavTest, TheCrowdGrowsAndAgentsLeaveWhenDisabledOrDestroyed) {
    NavMesh::Build(*Level(false));
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 300; ++i) {
        // Twenty agents to a row: i % 20 is the column and i / 20 the row. x runs from -11 to 9.9
        // and z from -11 to 8.6, so all 300 stand on the floor.
        agents.push_back(Agent({-11 + (i % 20) * 1.1f, 0, -11 + (i / 20) * 1.4f}));
        // With a radius of 0.3 and a spacing of at least 1.1 the agents do not touch.
        agents.back()->SetRadius(0.3f);
    }
    EXPECT_EQ(NavMesh::Current().AgentCount(), 300u);
    EXPECT_GE(NavMesh::Current().Capacity(), 300);
    agents[0]->SetDestination({0, 0, 10});
    agents[1]->SetEnabled(false);
    World().Destroy(&agents[2]->GetSceneObject());
    Frames(2);
    // One agent was disabled and one destroyed, which leaves 298 of the 300.
    EXPECT_EQ(NavMesh::Current().AgentCount(), 298u);
    EXPECT_EQ(agents[1]->Velocity(), Vec3{});
    // Rebuilding the mesh keeps the agents and their destinations.
    NavMesh::Build(*Level(false));
    EXPECT_EQ(NavMesh::Current().AgentCount(), 298u);
    EXPECT_TRUE(agents[0]->HasDestination());
}

TEST_F(NavTest, AvoidingAgentsStepAsideBeforeMeetingHeadOn) {
    // Two agents walking at each other along one line: with avoidance on they turn aside while
    // still metres apart; without it they keep the line until the push-apart at contact.
    struct Case { NavAvoidance level; bool dodges; };
    for (const Case c : {Case{NavAvoidance::None, false}, Case{NavAvoidance::Low, true}, Case{NavAvoidance::Medium, true},
                         Case{NavAvoidance::Good, true}, Case{NavAvoidance::High, true}}) {
        SCOPED_TRACE(static_cast<int>(c.level));
        SceneObject* level = Level(false);
        NavMesh::Build(*level);
        NavAgent* a = Agent({-8, 0, 0});
        // Stands 2 cm off the other agent's line, so the two do not meet in perfect symmetry.
        NavAgent* b = Agent({8, 0, 0.02f});
        for (NavAgent* agent : {a, b}) agent->SetAvoidance(c.level);
        ASSERT_TRUE(a->SetDestination({8, 0, 0}));
        ASSERT_TRUE(b->SetDestination({-8, 0, 0}));
        float earlySideStep = 0, closest = 100;
        for (int frame = 0; frame < 60 * 10; ++frame) {
            Frames(1);
            const Vec3 pa = a->GetTransform().Position(), pb = b->GetTransform().Position();
            const float apart = Vec3::Distance({pa.x, 0, pa.z}, {pb.x, 0, pb.z});
            closest = std::min(closest, apart);
            // The gap is measured along x, with b coming from the positive side. Sideways movement
            // counts only while they are more than 3 m apart, which leaves out the push at contact
            // and everything after they have passed.
            if (pb.x - pa.x > 3) earlySideStep = std::max({earlySideStep, std::fabs(pa.z), std::fabs(pb.z)});
        }
        if (c.dodges) {
            EXPECT_GT(earlySideStep, 0.15f);
            // Two radii is the distance at which they touch; 5 cm of overlap is tolerated.
            EXPECT_GT(closest, 2 * a->Radius() - 0.05f);
            EXPECT_LT(Vec3::Distance(a->GetTransform().Position(), {8, 0, 0}), 0.5f);
            EXPECT_LT(Vec3::Distance(b->GetTransform().Position(), {-8, 0, 0}), 0.5f);
        } else {
            // The limit leaves room for the 2 cm by which b starts off the line.
            EXPECT_LT(earlySideStep, 0.05f);
        }
        for (SceneObject* o : {&a->GetSceneObject(), &b->GetSceneObject(), level}) World().DestroyImmediate(o);
    }
}

TEST_F(NavTest, AStoppedAgentDoesNotStepAsideOnItsOwn) {
    // An agent stopped half-way, then a walker that does not avoid heading straight at it: the
    // stopped one may be shoved at contact, but it never walks off by itself.
    for (const NavAvoidance level : {NavAvoidance::Low, NavAvoidance::Medium, NavAvoidance::High}) {
        SCOPED_TRACE(static_cast<int>(level));
        SceneObject* floor = Level(false);
        NavMesh::Build(*floor);
        NavAgent* stopped = Agent({0, 0, -4});
        stopped->SetAvoidance(level);
        // The stop comes after one second of the 12 m walk, so the agent still has a destination
        // it could be tempted to resume.
        ASSERT_TRUE(stopped->SetDestination({0, 0, 8}));
        Frames(60);
        stopped->Stop();
        Frames(60);
        ASSERT_LT(stopped->Velocity().Length(), 0.05f);
        const Vec3 at = stopped->GetTransform().Position();
        // Starts 6 m to one side and aims 6 m past the other, so the straight line leads through
        // the stopped agent.
        NavAgent* walker = Agent(at + Vec3{-6, 0, 0});
        walker->SetAvoidance(NavAvoidance::None);
        ASSERT_TRUE(walker->SetDestination(at + Vec3{6, 0, 0}));
        float fastest = 0;
        for (int frame = 0; frame < 60 * 6; ++frame) {
            Frames(1);
            // Keeps the peak over all frames, so even a brief start would show.
            fastest = std::max(fastest, stopped->Velocity().Length());
        }
        EXPECT_LT(fastest, 0.05f);
        for (SceneObject* o : {&stopped->GetSceneObject(), &walker->GetSceneObject(), floor}) World().DestroyImmediate(o);
    }
}

TEST_F(NavTest, AStandingAgentFollowsItsObjectWhenCodeMovesItOrItsParent) {
    NavMesh::Build(*Level(false));
    SceneObject* holder = World().CreateObject("Holder");
    SceneObject* o = World().CreateObject("Agent", &holder->GetTransform());
    o->GetTransform().SetPosition({-5, 0, 5});
    NavAgent* agent = o->AddComponent<NavAgent>();
    Frames(5);  // standing: the crowd keeps it where it is
    const auto flat = [&] { const Vec3 p = o->GetTransform().Position(); return Vec3{p.x, 0, p.z}; };
    EXPECT_LT(Vec3::Distance(flat(), {-5, 0, 5}), 0.05f);
    holder->GetTransform().SetPosition({3, 0, 0});
    Frames(3);
    // The agent keeps its local (-5, 0, 5) while the holder moves by 3 in x, so it belongs at -5 +
    // 3 = -2. The crowd must take over that position and not pull the object back.
    EXPECT_LT(Vec3::Distance(flat(), {-2, 0, 5}), 0.05f);
    o->GetTransform().SetPosition({4, 0, -4});
    Frames(3);
    EXPECT_LT(Vec3::Distance(flat(), {4, 0, -4}), 0.05f);
    EXPECT_TRUE(agent->IsOnNavMesh());
}

// The refused value must leave the setting as it was, which for a new agent is High.
TEST_F(NavTest, AnAvoidanceLevelOutsideTheEnumerationIsRefused) {
    NavAgent* agent = Agent({0, 0, 0});
    EXPECT_THROW(agent->SetAvoidance(static_cast<NavAvoidance>(7)), ArgumentOutOfRangeError);
    EXPECT_EQ(agent->Avoidance(), NavAvoidance::High);
}

// The settings are copied from a detached template, but the clone has to find its own place on the
// mesh at (2, 0, 2).
TEST_F(NavTest, InstantiateClonesAgentSettings) {
    NavMesh::Build(*Level(false));
    auto bot = SceneObject::CreateDetached("Bot");
    auto* a = bot->AddComponent<NavAgent>();
    a->SetSpeed(6);
    a->SetAcceleration(20);
    a->SetStoppingDistance(1.5f);
    a->SetAvoidance(NavAvoidance::Medium);
    NavAgent* clone = World().Instantiate(a, Vec3{2, 0, 2}, Quat::Identity());
    EXPECT_FLOAT_EQ(clone->Speed(), 6);
    EXPECT_FLOAT_EQ(clone->Acceleration(), 20);
    EXPECT_FLOAT_EQ(clone->StoppingDistance(), 1.5f);
    EXPECT_EQ(clone->Avoidance(), NavAvoidance::Medium);
    EXPECT_TRUE(clone->IsOnNavMesh());
    // Moving the object by code teleports the agent.
    clone->GetTransform().SetPosition({-5, 0, 5});
    // Walking at speed 6 would cover only 0.1 m in one frame, and the new place is about 7.6 m
    // away, so being there means the agent was moved in one go.
    Frames(1);
    const Vec3 p = clone->GetTransform().Position();
    EXPECT_LT(Vec3::Distance({p.x, 0, p.z}, {-5, 0, 5}), 0.05f);
    EXPECT_NEAR(p.y, 0, 0.15f);  // the mesh surface is within a voxel of the floor
}

}  // namespace
