// Restricted ground: a volume whose floor agents that avoid it path around and are never sent onto,
// while every other agent walks it as plain floor.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_source.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

class RestrictedAreaTest : public Testing::EngineTest {
protected:
    // A 24 x 24 floor (top at y = 0) with a restricted 3 x 3 box in the middle, turned by `turn`
    // degrees about the vertical (at 45 a diamond reaching 2.12 m along x and z).
    void Build(float turn) {
        SceneObject* level = World().CreateObject("Level");
        SceneObject* floor = World().CreateObject("Floor", &level->GetTransform());
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<NavMeshSource>()->SetSize({24, 1, 24});
        SceneObject* pad = World().CreateObject("Pad", &level->GetTransform());
        pad->GetTransform().SetRotation(Quat::Euler(0, turn, 0));
        auto* s = pad->AddComponent<NavMeshSource>();
        s->SetSize({3, 1, 3});
        s->SetArea(NavArea::Restricted);
        NavMesh::Build(*level);
        _pad = s;
    }
    NavAgent* Agent(const Vec3& at, bool avoids) {
        SceneObject* o = World().CreateObject("Agent");
        o->GetTransform().SetPosition(at);
        auto* a = o->AddComponent<NavAgent>();
        a->SetRadius(0.4f);
        a->SetAvoidsRestricted(avoids);
        return a;
    }
    // How far inside the pad's footprint a point lies (negative outside), metres.
    float Inside(const Vec3& p) const {
        const Vec3 local = _pad->GetTransform().InverseTransformPoint(p);
        return 1.5f - std::max(std::fabs(local.x), std::fabs(local.z));
    }
    NavMeshSource* _pad = nullptr;
};

TEST_F(RestrictedAreaTest, AgentsThatAvoidRestrictedGroundGoAroundItTheOthersAcross) {
    Build(45);
    struct Case {
        bool avoids;
        float deepest;  // depth inside the pad a walk across must reach
    };
    // The footprint is painted on 0.2 m voxels, so a slanted edge may be cut by up to a voxel.
    constexpr float kVoxel = 0.2f;
    for (const Case c : {Case{true, 0}, Case{false, 1.2f}}) {
        SCOPED_TRACE(c.avoids ? "avoids" : "does not avoid");
        NavAgent* agent = Agent({0.3f, 0, -8}, c.avoids);
        ASSERT_TRUE(agent->SetDestination({0.3f, 0, 8}));
        float deepest = -100;
        for (int frame = 0; frame < 60 * 10; ++frame) {
            Frames(1);
            deepest = std::max(deepest, Inside(agent->GetTransform().Position()));
        }
        if (c.avoids) EXPECT_LE(deepest, kVoxel) << "walked onto restricted ground";
        else EXPECT_GE(deepest, c.deepest) << "went around as if it were restricted";
        const Vec3 end = agent->GetTransform().Position();
        EXPECT_LT(Vec2::Distance({end.x, end.z}, {0.3f, 8}), 0.3f);
        World().DestroyImmediate(&agent->GetSceneObject());
    }
}

TEST_F(RestrictedAreaTest, AnAgentThatAvoidsItIsSentToItsEdgeInstead) {
    Build(0);
    NavAgent* driver = Agent({0.5f, 0, 8}, true);
    ASSERT_TRUE(driver->SetDestination({0, 0, 0}));
    // Outside the pad by about its radius (0.4 m): the pad's edge is a wall to it.
    EXPECT_NEAR(Inside(driver->Destination()), -0.45f, 0.2f);
    Seconds(6);
    EXPECT_LT(Vec3::Distance(driver->GetTransform().Position(), driver->Destination()), 0.1f) << "it never arrived";
    World().DestroyImmediate(&driver->GetSceneObject());

    NavAgent* walker = Agent({0, 0, -8}, false);
    ASSERT_TRUE(walker->SetDestination({0, 0, 0}));
    EXPECT_LT(Vec2::Distance({walker->Destination().x, walker->Destination().z}, {0, 0}), 0.05f);
    Seconds(6);
    EXPECT_LT(Vec3::Distance(walker->GetTransform().Position(), {0, 0, 0}), 0.2f);
    // Told to avoid it while standing on it, the walker is sent off it by the nearest way.
    walker->SetAvoidsRestricted(true);
    Seconds(3);
    EXPECT_LT(Inside(walker->GetTransform().Position()), 0);
    EXPECT_TRUE(Logged().Texts(LogLevel::Error).empty());
}

}  // namespace
