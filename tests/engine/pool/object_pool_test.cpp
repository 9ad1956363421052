// The object pool: reuse per template, hooks on every spawn and despawn, parking under the pool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/pool/object_pool.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

// Shared by every probe, so its order shows how hooks of different instances interleave. It
// outlives a single test and has to be emptied before each one.
std::vector<std::string> g_calls;

// Writes one "tag:hook" entry per lifecycle hook, which lets the tests compare exact sequences of
// calls.
class PoolProbe : public Behaviour {
    ENGINE_REFLECTED(PoolProbe)
public:
    std::string tag = "p";
    // The world position as the enabled hook saw it. Checking the position after Spawn returns
    // would not reveal a pool that places the instance too late.
    Vec3 positionWhenEnabled;

protected:
    void WhenCreated() override { g_calls.push_back(tag + ":created"); }
    void WhenEnabled() override {
        positionWhenEnabled = GetTransform().Position();
        g_calls.push_back(tag + ":enabled");
    }
    void WhenDisabled() override { g_calls.push_back(tag + ":disabled"); }
};

// Registering tag is what lets an instance log under its template's name: the tests expect
// "coin:created", so the field must already be copied when the created hook runs.
ENGINE_REFLECT(PoolProbe, "Tests.PoolProbe") { r.Field("tag", &PoolProbe::tag); }

using Calls = std::vector<std::string>;

class ObjectPoolTest : public Testing::EngineTest {
protected:
    // The probe type is registered before any template uses it. The pool stands at x = 100 so that
    // an instance which wrongly kept the pool's offset would miss its expected position by a wide
    // margin.
    ObjectPoolTest() {
        Engine::RegisterReflected<PoolProbe>();
        g_calls.clear();
        pool = World().CreateObject("Pool")->AddComponent<ObjectPool>();
        pool->GetTransform().SetPosition({100, 0, 0});
        coin = MakeTemplate("Coin", "coin");
        gem = MakeTemplate("Gem", "gem");
    }
    // The template is detached from the world, so adding the probe logs nothing; the first Take
    // after a Spawn therefore holds only the instance's own hooks. The caller owns the template,
    // and the local position {1, 2, 3} is the placement used when Spawn is given none.
    std::unique_ptr<SceneObject> MakeTemplate(const std::string& name, const std::string& tag) {
        auto t = SceneObject::CreateDetached(name);
        t->AddComponent<PoolProbe>()->tag = tag;
        t->GetTransform().SetLocalPosition({1, 2, 3});
        return t;
    }
    // Returns the log and empties it in one step, so each check sees only the calls made since the
    // previous one.
    Calls Take() { return std::exchange(g_calls, {}); }

    ObjectPool* pool = nullptr;
    std::unique_ptr<SceneObject> coin, gem;
};

TEST_F(ObjectPoolTest, ADespawnedInstanceIsReusedAndItsHooksRunOnEverySpawnAndDespawn) {
    Transform* first = pool->Spawn(coin.get());
    EXPECT_EQ(Take(), (Calls{"coin:created", "coin:enabled"}));
    EXPECT_TRUE(first->GetSceneObject().ActiveInHierarchy());

    pool->Despawn(first);
    EXPECT_EQ(Take(), Calls{"coin:disabled"});
    // A despawned instance is parked as an inactive child of the pool, which ties its lifetime to
    // the pool object.
    EXPECT_EQ(first->Parent(), &pool->GetTransform());
    EXPECT_FALSE(first->GetSceneObject().ActiveSelf());
    EXPECT_EQ(pool->DespawnedCount(), 1u);

    Transform* again = pool->Spawn(coin.get());
    // The same pointer comes back and only the enabled hook runs. Setup that must happen on each
    // spawn therefore belongs in the enabled hook, because the created hook runs once per
    // instance.
    EXPECT_EQ(again, first);
    EXPECT_EQ(Take(), Calls{"coin:enabled"});
    // Spawning without a parent must detach the instance from the pool, or it would stay a child
    // of the parking place.
    EXPECT_EQ(again->Parent(), nullptr);
    EXPECT_EQ(pool->DespawnedCount(), 0u);
}

TEST_F(ObjectPoolTest, InstancesAreKeptPerTemplate) {
    Transform* c = pool->Spawn(coin.get());
    pool->Despawn(c);
    // A parked coin is available here, yet asking for a gem must build a new instance instead of
    // handing out the coin.
    Transform* g = pool->Spawn(gem.get());
    EXPECT_NE(g, c);
    EXPECT_EQ(g->GetComponent<PoolProbe>()->tag, "gem");
    EXPECT_EQ(pool->Spawn(coin.get()), c);
}

TEST_F(ObjectPoolTest, PlacementIsSetBeforeTheEnabledHookOnFirstSpawnAndOnReuse) {
    Transform* parent = &World().CreateObject("Parent")->GetTransform();
    parent->SetPosition({0, 10, 0});
    struct Case {
        const char* name;
        bool withPlacement;
        Transform* parent;
        Vec3 expectedWorld;
    };
    // The template's {1, 2, 3} counts as local, so under the parent at {0, 10, 0} it lands at {1,
    // 12, 3}. An explicit placement counts as world space, so {5, 5, 5} stays {5, 5, 5} under the
    // same parent.
    const Case cases[] = {
        {"template placement, no parent", false, nullptr, {1, 2, 3}},
        {"template placement under a parent", false, parent, {1, 12, 3}},
        {"world placement, no parent", true, nullptr, {5, 5, 5}},
        {"world placement under a parent", true, parent, {5, 5, 5}},
    };
    for (const Case& c : cases) {
        for (int round = 0; round < 2; ++round) {  // round 0 instantiates, round 1 reuses
            SCOPED_TRACE(std::string(c.name) + (round ? " (reused)" : " (new)"));
            Transform* t = c.withPlacement ? pool->Spawn(coin.get(), {5, 5, 5}, Quat::Euler({0, 90, 0}), c.parent)
                                           : pool->Spawn(coin.get(), c.parent);
            EXPECT_EQ(t->Parent(), c.parent);
            EXPECT_LT(Vec3::Distance(t->Position(), c.expectedWorld), 1e-4f);
            // The hook must have seen the final position too, which fails if the instance is
            // enabled before it is parented and moved.
            EXPECT_LT(Vec3::Distance(t->GetComponent<PoolProbe>()->positionWhenEnabled, c.expectedWorld), 1e-4f);
            if (c.withPlacement) {
                EXPECT_NEAR(t->EulerAngles().y, 90, 1e-3);
            }
            // Parks the instance so that the next Spawn of this template reuses it. Without this,
            // round 1 would create a second instance and the reuse path would go untested.
            pool->Despawn(t);
        }
    }
}

TEST_F(ObjectPoolTest, DespawnAllParksEveryInstanceWhateverItsParent) {
    Transform* parent = &World().CreateObject("Parent")->GetTransform();
    Transform* a = pool->Spawn(coin.get());
    Transform* b = pool->Spawn(coin.get(), parent);
    Transform* c = pool->Spawn(gem.get(), {0, 0, 0}, Quat::Identity(), parent);
    // Spawned instances are listed in spawn order, across templates and parents.
    EXPECT_EQ(pool->SpawnedInstances(), (std::vector<Transform*>{a, b, c}));
    // Throws away the created and enabled entries, leaving only what DespawnAll logs.
    Take();

    pool->DespawnAll();
    EXPECT_EQ(Take(), (Calls{"coin:disabled", "coin:disabled", "gem:disabled"}));
    EXPECT_TRUE(pool->SpawnedInstances().empty());
    for (Transform* t : {a, b, c}) EXPECT_EQ(t->Parent(), &pool->GetTransform());
    // The instances that sat under another parent must be moved out of it, not just switched off.
    EXPECT_EQ(parent->ChildCount(), 0u);
    EXPECT_EQ(pool->DespawnedCount(), 3u);
}

// The template's own active flag is not carried over: an instance comes out active and runs its
// enabled hook.
TEST_F(ObjectPoolTest, AnInactiveTemplateIsSpawnedActive) {
    coin->SetActive(false);
    Transform* t = pool->Spawn(coin.get());
    EXPECT_TRUE(t->GetSceneObject().ActiveInHierarchy());
    EXPECT_EQ(Take(), (Calls{"coin:created", "coin:enabled"}));
}

TEST_F(ObjectPoolTest, AnInstanceDestroyedByOthersLeavesThePool) {
    Transform* a = pool->Spawn(coin.get());
    Transform* b = pool->Spawn(coin.get());
    World().Destroy(&a->GetSceneObject());
    // The instance leaves the list as soon as Destroy is called. The same check after a frame
    // covers the moment when the destruction has been carried out.
    EXPECT_EQ(pool->SpawnedInstances(), std::vector<Transform*>{b});
    Frames(1);
    EXPECT_EQ(pool->SpawnedInstances(), std::vector<Transform*>{b});
    pool->Despawn(b);
    // The next instance handed out is the parked b, so the destroyed one has left nothing behind
    // to be reused.
    EXPECT_EQ(pool->Spawn(coin.get()), b);
}

// Null arguments raise one error type and wrong state another. An instance the pool did not spawn
// and one that is already parked are both refused by Despawn, which keeps an instance from being
// parked twice.
TEST_F(ObjectPoolTest, MisuseThrows) {
    Transform* stranger = &World().CreateObject("Stranger")->GetTransform();
    Transform* t = pool->Spawn(coin.get());
    pool->Despawn(t);
    EXPECT_THROW(pool->Spawn(nullptr), ArgumentNullError);
    EXPECT_THROW(pool->Despawn(nullptr), ArgumentNullError);
    EXPECT_THROW(pool->Despawn(stranger), InvalidOperationError);
    EXPECT_THROW(pool->Despawn(t), InvalidOperationError);  // already despawned
    EXPECT_FALSE(pool->IsSpawned(stranger));
}

TEST_F(ObjectPoolTest, ParkedInstancesGoWithThePool) {
    Transform* t = pool->Spawn(coin.get());
    // Spawned before t is despawned, so the pool has to make a second instance and the test ends
    // up with one parked and one in use.
    Transform* kept = pool->Spawn(coin.get());
    pool->Despawn(t);
    // The raw pointers may dangle once the pool is destroyed. A handle can still be tested, and
    // turns false when its target is gone.
    Handle<Transform> parked = t, spawned = kept;
    World().Destroy(&pool->GetSceneObject());
    Frames(1);
    EXPECT_FALSE(parked);
    // The spawned instance is not a child of the pool, so it survives the pool's destruction.
    EXPECT_TRUE(spawned);
}

}  // namespace
