// The pool manager and facade: spawning variants, re-parenting on return, and the missing-manager error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "framework/modules/pool/pool.h"
#include "tests/support/engine_test.h"

using namespace Trevalo::Modules::Pool;
using Engine::LogLevel;
using Engine::Quat;
using Engine::Transform;
using Engine::Vec3;

namespace {

// The facade logs this plain text when no manager is registered. Tests compare the whole line, so
// a change of wording on either side breaks them.
constexpr const char* kNoManager = "[Pool]: Action failed. MPool is not initialized.";

// Runs the static Pool facade against a manager built per test. A test calls PlaceManager first,
// unless it is about the missing manager, and then reaches the pool only through Pool calls.
class PoolFacadeTest : public Testing::EngineTest {
  protected:
    PoolFacadeTest() {
        pack = Engine::SceneObject::CreateDetached("Pack");
        parent = &World().CreateObject("Canvas")->GetTransform();
        // The offset keeps local and world placement apart: local {1, 2, 3} under this parent is
        // world {1, 52, 3}, so an overload that mixed up the two would fail.
        parent->SetPosition({0, 50, 0});
    }
    // The pool object and its manager, the manager created with or without a pool component.
    MPool* PlaceManager(bool withPool) {
        Engine::SceneObject* go = World().CreateObject("Pool");
        // The object stays inactive while it is put together, so the manager starts up only after
        // it has been given its pool component.
        go->SetActive(false);
        if (withPool) {
            pool = go->AddComponent<Engine::ObjectPool>();
            // Away from the origin, so a position wrongly taken relative to the pool would show.
            go->GetTransform().SetPosition({-100, 0, 0});
        }
        MPool* m = go->AddComponent<MPool>();
        // Without a pool component this passes null, which is the case the registration test
        // needs.
        m->SetPoolComponent(pool);
        go->SetActive(true);
        return m;
    }
    std::vector<std::string> Errors() { return Logged().Texts(LogLevel::Error); }

    // The template is created outside the world, so the fixture owns it and hands only raw
    // pointers to the facade.
    std::unique_ptr<Engine::SceneObject> pack;
    Transform* parent = nullptr;
    // Null until PlaceManager(true) has run.
    Engine::ObjectPool* pool = nullptr;
};

TEST_F(PoolFacadeTest, WithAParentAndALocalPlacementTheInstanceSitsThereUnderTheParent) {
    PlaceManager(true);
    // In the second round an instance may come back with {1, 2, 3} and 45 degrees or with {4, 0,
    // 0} and no rotation, so both values must be written again on reuse.
    for (int round = 0; round < 2; ++round) {  // a new instance, then a reused one
        Transform* t = Pool::Spawn(pack.get(), parent, Vec3{1, 2, 3}, Quat::Euler({0, 45, 0}));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Parent(), parent);
        EXPECT_EQ(t->LocalPosition(), (Vec3{1, 2, 3}));
        EXPECT_NEAR(t->LocalEulerAngles().y, 45, 1e-3);
        Transform* viaTransform = Pool::Spawn(&pack->GetTransform(), parent, Vec3{4, 0, 0}, Quat::Identity());
        EXPECT_EQ(viaTransform->LocalPosition(), (Vec3{4, 0, 0}));
        Pool::DespawnAll();
    }
}

TEST_F(PoolFacadeTest, ADespawnedInstanceWaitsUnderThePoolNotItsSpawnParent) {
    PlaceManager(true);
    // With the position before the parent, the placement is in world space: {5, 0, 0} becomes
    // local y -50 under the parent at height 50. The overloads taking the parent first place
    // locally.
    Transform* t = Pool::Spawn(pack.get(), Vec3{5, 0, 0}, Quat::Identity(), parent);
    EXPECT_EQ(t->Parent(), parent);
    EXPECT_LT(Vec3::Distance(t->Position(), Vec3{5, 0, 0}), 1e-4f);
    Pool::Despawn(&t->GetSceneObject());
    // The return takes effect within the call, with no frame in between.
    EXPECT_EQ(t->Parent(), &pool->GetTransform());
    EXPECT_FALSE(t->GetSceneObject().ActiveSelf());

    Transform* again = Pool::Spawn(&pack->GetTransform(), parent);
    // The same pointer shows reuse: the returned instance was the only free one.
    EXPECT_EQ(again, t);
    // The cast selects the overload taking a component; the object overload was used above.
    Pool::Despawn(static_cast<Engine::Component*>(again));
    EXPECT_EQ(again->Parent(), &pool->GetTransform());
}

TEST_F(PoolFacadeTest, DespawnAllReturnsEveryInstanceWhateverItsParent) {
    PlaceManager(true);
    // Two of the four instances go under the parent and two do not. The braces evaluate left to
    // right, so the vector also fixes the spawn order that SpawnedInstances is compared with.
    std::vector<Transform*> spawned = {Pool::Spawn(pack.get()), Pool::Spawn(&pack->GetTransform(), parent),
                                       Pool::Spawn(pack.get(), Vec3{}, Quat::Identity(), parent),
                                       Pool::Spawn(&pack->GetTransform(), Vec3{1, 1, 1}, Quat::Identity())};
    EXPECT_EQ(pool->SpawnedInstances(), spawned);
    Pool::DespawnAll();
    EXPECT_TRUE(pool->SpawnedInstances().empty());
    for (Transform* t : spawned) EXPECT_EQ(t->Parent(), &pool->GetTransform());
    EXPECT_EQ(parent->ChildCount(), 0u);
}

TEST_F(PoolFacadeTest, WithoutAManagerEveryCallLogsOnceAndDoesNothing) {
    Engine::SceneObject* stray = World().CreateObject("Stray");
    // Each entry makes exactly one facade call, because the loop below expects exactly one error
    // line per entry.
    const std::function<void()> calls[] = {
        [&] { EXPECT_EQ(Pool::Spawn(pack.get()), nullptr); },
        [&] { EXPECT_EQ(Pool::Spawn(pack.get(), Vec3{}, Quat::Identity()), nullptr); },
        [&] { EXPECT_EQ(Pool::Spawn(pack.get(), Vec3{}, Quat::Identity(), parent), nullptr); },
        [&] { EXPECT_EQ(Pool::Spawn(pack.get(), parent, Vec3{}, Quat::Identity()), nullptr); },
        [&] { EXPECT_EQ(Pool::Spawn(&pack->GetTransform()), nullptr); },
        [&] { EXPECT_EQ(Pool::Spawn(&pack->GetTransform(), parent), nullptr); },
        [&] { EXPECT_EQ(Pool::Spawn(&pack->GetTransform(), Vec3{}, Quat::Identity()), nullptr); },
        [&] { EXPECT_EQ(Pool::Spawn(&pack->GetTransform(), Vec3{}, Quat::Identity(), parent), nullptr); },
        [&] { EXPECT_EQ(Pool::Spawn(&pack->GetTransform(), parent, Vec3{}, Quat::Identity()), nullptr); },
        [&] { Pool::Despawn(stray); },
        [&] { Pool::Despawn(static_cast<Engine::Component*>(&stray->GetTransform())); },
        [&] { Pool::DespawnAll(); },
        [&] { EXPECT_EQ(Pool::GetManager(), nullptr); },
    };
    for (const auto& call : calls) {
        Logged().Clear();
        call();
        EXPECT_EQ(Errors(), std::vector<std::string>{kNoManager});
    }
    // The failed despawns must leave the object as it was, neither moved under a pool nor switched
    // off.
    EXPECT_EQ(stray->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(stray->ActiveSelf());
}

TEST_F(PoolFacadeTest, AManagerWithoutAPoolComponentNeverRegisters) {
    PlaceManager(false);
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"<b>[MPool]:</b> The pool component (_pool) is not assigned.",
                                        "<b>[MPool]:</b> Initialization failed!"}));
    // Drops the two start-up errors, so the next comparison sees only the facade's own message.
    Logged().Clear();
    EXPECT_EQ(Pool::Spawn(pack.get()), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{kNoManager});
}

TEST_F(PoolFacadeTest, SpawnedInstancesRunTheirEnableHookOnEverySpawn) {
    PlaceManager(true);
    Transform* t = Pool::Spawn(pack.get());
    Pool::Despawn(&t->GetSceneObject());
    EXPECT_FALSE(t->GetSceneObject().ActiveInHierarchy());
    // The result is not needed: the single free instance is handed out again, so t points to it.
    Pool::Spawn(pack.get());
    EXPECT_TRUE(t->GetSceneObject().ActiveInHierarchy());
}

}  // namespace
