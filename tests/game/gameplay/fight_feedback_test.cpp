// How the fight shows itself in the views: a hit flashes the unit's own renderers and leaves the
// shared material alone, a later hit restarts the flash; effects that play again reuse their
// parked instance; a bot's hit and death and the tower's fall are announced to the presentation.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/gameplay/combat_feedback_config.h"
#include "game/gameplay/hit_flash.h"
#include "game/gameplay/mworld.h"
#include "tests/game/gameplay/world_fixture.h"

namespace Tests::Game {
namespace {

class HitFlashTest : public Testing::EngineTest {
protected:
    HitFlashTest() {
        config.hitFlashColor = Engine::Color::White();
        config.hitFlashStrength = 0.5f;
        config.hitFlashSeconds = 0.1f;
        root = World().CreateObject("Unit");
        for (int i = 0; i < 2; ++i) {
            auto* r = World().CreateObject("Part", &root->GetTransform())->AddComponent<Engine::MeshRenderer>();
            r->SetMaterial(&material);
            renderers.push_back(r);
        }
        flash.Collect(*root);
    }
    Configs::CombatFeedbackConfig config;
    Engine::Material material{Engine::Color{0.2f, 0.4f, 0.6f, 1}};
    Engine::SceneObject* root = nullptr;
    std::vector<Engine::MeshRenderer*> renderers;
    Core::HitFlash flash;
};

TEST_F(HitFlashTest, AHitDrawsTheUnitHalfwayToWhiteForItsTimeAndTheSharedMaterialNeverChanges) {
    flash.Show(config);
    for (auto* r : renderers) {
        ASSERT_TRUE(r->HasColorOverride());
        EXPECT_NEAR(r->ColorOverride().r, 0.6f, 1e-5f);
        EXPECT_NEAR(r->ColorOverride().g, 0.7f, 1e-5f);
        EXPECT_NEAR(r->ColorOverride().b, 0.8f, 1e-5f);
    }
    EXPECT_EQ(material.GetColor(), (Engine::Color{0.2f, 0.4f, 0.6f, 1}));
    Seconds(0.06f);
    EXPECT_TRUE(flash.Showing());
    flash.Show(config);  // a second hit starts the flash again
    Seconds(0.06f);
    EXPECT_TRUE(renderers[0]->HasColorOverride());
    Seconds(0.06f);
    EXPECT_FALSE(flash.Showing());
    for (auto* r : renderers) EXPECT_FALSE(r->HasColorOverride());
}

TEST_F(HitFlashTest, WithoutStrengthNothingFlashes) {
    config.hitFlashStrength = 0;
    flash.Show(config);
    EXPECT_FALSE(flash.Showing());
    EXPECT_FALSE(renderers[0]->HasColorOverride());
}

class PooledFxTest : public WorldTest {
protected:
    PooledFxTest() {
        AddLevelTemplate("Level");
        PlaceManagers();
        auto* fx = fxTemplate->AddComponent<Engine::ParticleSystem>();
        fx->SetDuration(0.2f);
        fx->SetPlayOnEnable(false);
    }
    std::unique_ptr<Engine::SceneObject> fxTemplate = Engine::SceneObject::CreateDetached("Spark");
};

TEST_F(PooledFxTest, AnEffectThatPlayedIsParkedAndTheNextSpawnOfItsTemplateReusesIt) {
    const Engine::ParticleSystem* templ = fxTemplate->GetComponent<Engine::ParticleSystem>();
    Engine::ParticleSystem* first = world->SpawnFx(templ, {1, 0, 1}, true);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsPlaying());
    Engine::ParticleSystem* second = world->SpawnFx(templ, {2, 0, 2}, true);
    EXPECT_NE(second, first);  // the first still plays
    Seconds(1.3f);             // duration + 1 s: both parked
    EXPECT_FALSE(first->GetSceneObject().ActiveSelf());
    Engine::ParticleSystem* again = world->SpawnFx(templ, {3, 0, 3}, true);
    EXPECT_TRUE(again == first || again == second);
    EXPECT_TRUE(again->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(again->IsPlaying());
    EXPECT_EQ(again->GetTransform().Position(), (Engine::Vec3{3, 0, 3}));
}

}  // namespace
}  // namespace Tests::Game
