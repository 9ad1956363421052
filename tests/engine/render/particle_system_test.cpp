/*
 * Drives particle systems through simulated time and checks how many particles live and what state
 * they are in. Make builds a quiet system with a 1 second lifetime and a 2 second duration; a test
 * then turns on the burst, rate or motion it needs and starts it with Play or Emit. Time moves
 * through Seconds and Frames for the whole engine, or through Simulate for one system.
 */
#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/render/particle_system.h"
#include "tests/support/engine_test.h"

namespace {

using Engine::ParticleSystem;

class ParticleSystemTest : public Testing::EngineTest {
protected:
    // A system that emits only what each test asks for.
    ParticleSystem* Make(bool playOnEnable = false) {
        auto* tmpl = World().CreateObject("Effect");
        // The object stays inactive until its settings are in place. Added to an active object,
        // the component could be enabled, and so start playing, before playOnEnable is set.
        tmpl->SetActive(false);
        auto* ps = tmpl->AddComponent<ParticleSystem>();
        ps->SetPlayOnEnable(playOnEnable);
        ps->SetRateOverTime(0);
        ps->SetBurstCount(0);
        ps->SetStartLifetime(1);
        ps->SetDuration(2);
        tmpl->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstThenRateOverTheMainDuration) {
    ParticleSystem* ps = Make();
    ps->SetBurstCount(7);
    ps->SetRateOverTime(30);
    // Longer than the 4 seconds run here, so no particle dies and the count equals the number
    // emitted: 7 at once, then 30 a second for 2 seconds.
    ps->SetStartLifetime(10);
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 7u);
    Seconds(1);
    EXPECT_EQ(ps->ParticleCount(), 7u + 30u);
    Seconds(3);  // emission ends with the 2 s duration
    EXPECT_EQ(ps->ParticleCount(), 7u + 60u);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying());  // its particles still live
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsPlayingOnceDurationAndParticlesAreOver) {
    ParticleSystem* ps = Make();
    ps->SetBurstCount(5);
    ps->Play();
    // Between the two limits: the burst died at 1 second but the duration lasts until 2, so the
    // system plays on with no particles. The next step reaches 2.1.
    Seconds(1.9f);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0u);  // lifetime 1 s
    Seconds(0.2f);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, LoopingSystemRepeatsItsBurstEveryCycle) {
    ParticleSystem* ps = Make();
    ps->SetLooping(true);
    ps->SetBurstCount(4);
    // Outlives the whole test, so the bursts add up: 3 x 4 = 12. The run ends just past 4 seconds
    // to include the third.
    ps->SetStartLifetime(100);
    ps->Play();
    Seconds(4.05f);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 12u);  // bursts at 0, 2 and 4 s
}

TEST_F(ParticleSystemTest, StopEndsPlayingAndClearRemovesParticles) {
    ParticleSystem* ps = Make();
    ps->SetBurstCount(3);
    ps->SetRateOverTime(100);
    ps->Play();
    Frames(2);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    std::size_t left = ps->ParticleCount();
    EXPECT_GT(left, 3u);
    Frames(2);
    EXPECT_EQ(ps->ParticleCount(), left);  // no more emission; the live ones fade out
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0u);
    ps->Play();  // a stopped system plays again from its start
    EXPECT_EQ(ps->ParticleCount(), 3u);
}

TEST_F(ParticleSystemTest, ParticlesFallFadeAndShrinkOverTheirLife) {
    ParticleSystem* ps = Make();
    ps->SetStartSpeed(0);
    ps->SetGravity(1);
    ps->SetStartSize(2);
    ps->SetEndSizeFactor(0);
    ps->SetStartColor({1, 0, 0, 1});
    ps->SetEndColor({0, 0, 1, 0});
    ps->GetTransform().SetPosition({0, 10, 0});
    ps->Emit(1);
    // Half of the 1 second lifetime, so size and colour stand midway: size from 2 to 0 is at 1,
    // red from 1 to 0 at 0.5. With no starting speed the velocity comes from gravity alone, where
    // 1 means 9.81 downward.
    ps->Simulate(0.5f);
    ASSERT_EQ(ps->ParticleCount(), 1u);
    const Engine::Particle& p = ps->GetParticles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-4f);
    EXPECT_LT(p.position.y, 10);
    EXPECT_NEAR(p.size, 1, 1e-5f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
}

TEST_F(ParticleSystemTest, DirectionsStayInsideTheSpreadConeAroundUp) {
    ParticleSystem* ps = Make();
    ps->SetSpreadAngle(30);
    ps->SetStartSpeed(2);
    ps->SetMaxParticles(500);
    ps->Emit(500);
    ASSERT_EQ(ps->ParticleCount(), 500u);
    float minCos = 1;
    for (auto& p : ps->GetParticles()) {
        EXPECT_NEAR(p.velocity.Length(), 2, 1e-4f);
        // With speed 2, y / 2 is the cosine of the angle to up, and the smallest cosine is the
        // widest angle. It must lie between cos 30 = 0.866 and cos 20 = 0.940.
        minCos = std::min(minCos, p.velocity.y / 2);
    }
    EXPECT_GE(minCos, std::cos(30 * Engine::kDeg2Rad) - 1e-4f);
    EXPECT_LT(minCos, std::cos(20 * Engine::kDeg2Rad));  // and they do spread
    ps->Emit(10);
    EXPECT_EQ(ps->ParticleCount(), 500u);  // the maximum holds
}

TEST_F(ParticleSystemTest, PlaysOnEnableAndInstantiateClonesTheSettings) {
    ParticleSystem* ps = Make(true);
    EXPECT_TRUE(ps->IsPlaying());
    // Set after the original began to play, so its own start had no burst. The clone starts anew
    // with the copied settings and has its 9 particles at once.
    ps->SetBurstCount(9);
    ps->SetDuration(0.5f);
    auto* clone = World().Instantiate(&ps->GetSceneObject());
    auto* copy = clone->GetComponent<ParticleSystem>();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_EQ(copy->ParticleCount(), 9u);
    EXPECT_EQ(copy->Duration(), 0.5f);
    // The way effects are cleaned up: destroyed once their main duration (plus a margin) is over.
    Engine::Destroy(clone, copy->Duration() + 1);
    // The clone is due to go after 0.5 + 1 = 1.5 seconds: the handle must still be alive at 1.4
    // and dead at 1.6. The raw pointer may not be used after that.
    Engine::Handle<ParticleSystem> handle(copy);
    Seconds(1.4f);
    EXPECT_TRUE(IsAlive(handle));
    Seconds(0.2f);
    EXPECT_FALSE(IsAlive(handle));
}

TEST_F(ParticleSystemTest, SettersRejectImpossibleValues) {
    ParticleSystem* ps = Make();
    EXPECT_THROW(ps->SetDuration(0), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(ps->SetStartLifetime(-1), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(ps->SetRateOverTime(-1), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(ps->SetBurstCount(-1), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(ps->SetMaxParticles(-1), Engine::ArgumentOutOfRangeError);
}

TEST_F(ParticleSystemTest, SetParticlesReplacesTheLiveOnes) {
    ParticleSystem* ps = Make();
    ps->SetMaxParticles(2);
    // One more than the maximum of 2: the surplus is dropped and the first particle stays first.
    std::vector<Engine::Particle> mine(3);
    mine[0].position = {1, 2, 3};
    ps->SetParticles(mine);
    ASSERT_EQ(ps->ParticleCount(), 2u);
    EXPECT_EQ(ps->GetParticles()[0].position, (Engine::Vec3{1, 2, 3}));
}

}  // namespace
