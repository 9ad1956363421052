// ESShooting: fire times, one shot a frame, bullets that hit another entity's health with the damage
// of the moment, pass through their shooter and expire after five seconds; no shots once the round
// is lost.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/core/time.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/components/c_bullet.h"
#include "tests/game/gameplay/combat_fixture.h"

namespace Tests::Game {
namespace {

using Components::CFindTarget;
using Components::CHealth;
using Components::CWeapon;

class ESShootingTest : public CombatTest {
protected:
    /// A shooter aimed at a visible target at `targetPosition`, firing every `interval` seconds.
    CWeapon& AimedShooter(bool withHealth, Engine::Vec3 targetPosition, float interval, CHealth** target = nullptr) {
        // The shooter stands at height 0.5 and the tests put their targets at the same height
        // straight ahead on z, so a shot flies level along that axis.
        Engine::SceneObject* shooter = AddShooter({0, 0.5f, 0}, withHealth);
        CHealth& t = AddTarget(targetPosition);
        if (target) *target = &t;
        auto* finder = shooter->GetComponent<CFindTarget>();
        // The finder's results are written by hand, so a test decides for itself when the shooter
        // sees its target and when it is aimed.
        finder->Target = Engine::Handle<Engine::Transform>(&t.GetTransform());
        finder->LookAtTarget = finder->TargetIsVisible = true;
        auto* weapon = shooter->GetComponent<CWeapon>();
        weapon->FireRate = interval;
        Frames(1);  // the entity registers at the end of its first frame
        return *weapon;
    }
    Engine::SubscriptionBag bag;
    // A derived destructor runs before the base one, so the subscriptions end before the base
    // fixture is torn down.
    ~ESShootingTest() override { bag.Clear(); }
};

TEST_F(ESShootingTest, AWeaponAimedFromTenSecondsFiresEveryIntervalAndNeverTwiceInAFrame) {
    PlaceAll();
    // Setting the flag directly opens the firing gate without playing through a real round start.
    game->RoundIsActive = true;
    CWeapon& weapon = AimedShooter(false, {0, 0.5f, 30}, 0.5f);
    auto* finder = weapon.GetComponent<CFindTarget>();
    finder->LookAtTarget = false;  // not aimed yet
    std::vector<double> times;
    weapon.Shoot.Subscribe([&times] { times.push_back(Engine::Time::GameTime()); }).AddTo(bag);

    // Quarter-second steps from 9.5 are exact in binary, which is why the shot times can be
    // compared for equality below.
    SetGameTime(9.5);
    Loop().StepFrames(1, 0.25f);  // 9.75: visible but not aimed yet
    EXPECT_TRUE(times.empty());
    finder->LookAtTarget = true;
    // The frames fall at 10.0, 10.25, 10.5, 10.75 and 11.0. Each shot sets the next time to its
    // own time plus 0.5, so the frames at 10.25 and 10.75 stay silent.
    Loop().StepFrames(5, 0.25f);  // 10.0 .. 11.0
    EXPECT_EQ(times, (std::vector<double>{10.0, 10.5, 11.0}));
    EXPECT_FLOAT_EQ(weapon.NextShootTime, 11.5f);

    Loop().StepFrames(1, 3.0f);  // one long frame, six intervals late: still a single shot
    ASSERT_EQ(times.size(), 4u);
    EXPECT_DOUBLE_EQ(times.back(), 14.0);
    // The next time counts from the late shot, 14.0 + 0.5, and not from the 11.5 that was due.
    // Missed shots are dropped, not caught up.
    EXPECT_FLOAT_EQ(weapon.NextShootTime, 14.5f);
}

TEST_F(ESShootingTest, WithoutVisibilityOrOutsideAnActiveRoundNothingFires) {
    PlaceAll();
    CWeapon& weapon = AimedShooter(false, {0, 0.5f, 30}, 0.5f);
    int shots = 0;
    weapon.Shoot.Subscribe([&shots] { ++shots; }).AddTo(bag);
    Frames(30);  // RoundIsActive is false
    EXPECT_EQ(shots, 0);
    game->RoundIsActive = true;
    // Now the round is active and visibility alone is missing, so each condition is shown to block
    // firing by itself.
    weapon.GetComponent<CFindTarget>()->TargetIsVisible = false;
    Frames(30);
    EXPECT_EQ(shots, 0);
    weapon.GetComponent<CFindTarget>()->TargetIsVisible = true;
    // Once both conditions hold, the shot comes on the very next frame.
    Frames(1);
    EXPECT_EQ(shots, 1);
}

TEST_F(ESShootingTest, TheHitDealsTheDamageTheWeaponHasWhenTheBulletArrives) {
    PlaceAll();
    game->RoundIsActive = true;
    CHealth* target = nullptr;
    // An interval of 100 seconds leaves room for a single shot, so one bullet accounts for
    // everything that follows.
    CWeapon& weapon = AimedShooter(false, {0, 0.5f, 10}, 100, &target);
    weapon.Damage = 10;
    std::vector<float> hits;
    target->TakeDamage.Subscribe([&hits](float d) { hits.push_back(d); }).AddTo(bag);

    Frames(1);  // fires; at 50 m/s the bullet needs about 0.2 s
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_NEAR(weapon.ShootDirection.z, 1.0f, 1e-5f);
    // Changed while the bullet is in the air. The hit must report 25 and not the 10 the weapon had
    // when it fired.
    weapon.Damage = 25;
    // Ten metres at 50 m/s take 0.2 s, about 12 frames, so 30 frames are ample.
    Frames(30);
    EXPECT_EQ(hits, std::vector<float>{25});
    EXPECT_TRUE(Bullets().empty());  // removed on the hit
}

TEST_F(ESShootingTest, ABulletPassesThroughItsOwnShooterWithoutHarmAndHitsTheNextHealth) {
    PlaceAll();
    game->RoundIsActive = true;
    CHealth* target = nullptr;
    CWeapon& weapon = AimedShooter(true, {0, 0.5f, 6}, 100, &target);
    weapon.Damage = 7;
    int ownHits = 0;
    std::vector<float> hits;
    weapon.GetComponent<CHealth>()->TakeDamage.Subscribe([&ownHits] { ++ownHits; }).AddTo(bag);
    target->TakeDamage.Subscribe([&hits](float d) { hits.push_back(d); }).AddTo(bag);

    // Two frames carry the bullet less than 2 m, well short of the target at 6 m.
    Frames(2);  // leaves from inside the shooter's own collider
    EXPECT_EQ(ownHits, 0);
    EXPECT_EQ(Bullets().size(), 1u);  // still flying
    Frames(30);
    EXPECT_EQ(ownHits, 0);
    EXPECT_EQ(hits, std::vector<float>{7});
}

TEST_F(ESShootingTest, ABulletThatTouchesNothingIsRemovedAfterFiveSecondsOfGameTime) {
    PlaceAll();
    game->RoundIsActive = true;
    // The target is far out of reach: five seconds at 50 m/s cover 250 m of the 1000.
    CWeapon& weapon = AimedShooter(false, {0, 0.5f, 1000}, 100);
    Frames(1);
    ASSERT_EQ(Bullets().size(), 1u);
    // A handle can still be asked about the bullet after it has been removed.
    Engine::Handle<Engine::SceneObject> bullet = Bullets()[0];
    EXPECT_TRUE(bullet->IsInScene());
    Engine::Time::SetTimeScale(2);  // game time: 4.9 s in 147 frames at 1/60 s
    // Each frame now adds 2/60 s of game time, so 147 frames make 4.9 s and four more pass the
    // five-second limit. Real time is only about 2.5 s by then, so a lifetime on unscaled time
    // would fail here.
    Frames(147);
    EXPECT_TRUE(IsAlive(bullet));
    Frames(4);
    EXPECT_FALSE(IsAlive(bullet));
    (void)weapon;
}

TEST_F(ESShootingTest, OnceTheRoundIsLostNoUnitFiresAgainAndItsWeaponAndFinderBindingsEnd) {
    PlaceAll();
    StartRound();
    CWeapon& weapon = AimedShooter(false, {0, 0.5f, 30}, 0.25f);
    int shots = 0;
    weapon.Shoot.Subscribe([&shots] { ++shots; }).AddTo(bag);
    bool weaponBindingEnded = false, finderBindingEnded = false;
    // The disposable sets its flag when the component's lifetime bag is disposed, which makes the
    // end of the bindings visible to the test.
    weapon.LifetimeDisposables.Add(Engine::Disposable::Create([&] { weaponBindingEnded = true; }));
    weapon.GetComponent<CFindTarget>()->LifetimeDisposables.Add(Engine::Disposable::Create([&] { finderBindingEnded = true; }));
    Frames(30);
    EXPECT_GT(shots, 0);

    game->LoseConditionReached.Fire();
    // Checked before another frame runs: the bindings must end during the event itself.
    EXPECT_TRUE(weaponBindingEnded);
    EXPECT_TRUE(finderBindingEnded);
    const int before = shots;
    // Two seconds are eight firing intervals, enough for a shot to show if the weapon were still
    // working.
    Frames(120);
    EXPECT_FALSE(game->RoundIsActive);
    EXPECT_EQ(shots, before);
}

TEST_F(ESShootingTest, TheArenaTowerFromContentTurnsFiresItsBulletAndHitsABot) {
    levels->Levels = {&Engine::AssetDatabase::Current().LoadTemplate("levels/Level1.json")};
    core->playerRotSpeed = 180;
    playerMenuBalance->Items = {Stats(12, 2, 100, 1)};
    // Enough health for the bot to survive every hit of this test, even after the damage goes up.
    enemies->Items[0].RegularEnemyHealth = 1000;
    PlaceAll();
    StartRound();
    Frames(3);
    Components::CPlayer& tower = Tower();
    ASSERT_NE(tower.Weapon()->MuzzleT(), nullptr);
    EXPECT_FLOAT_EQ(tower.Weapon()->Damage, 12);
    const Engine::Vec3 t = tower.GetTransform().Position();
    Components::CBot& bot = SpawnBotAt(BotUnitType::Regular, t + Engine::Vec3{3, 0, 2});
    std::vector<float> hits;
    bot.Health()->TakeDamage.Subscribe([&hits](float d) { hits.push_back(d); }).AddTo(bag);
    // Taken before the first hit, as the base for the health sum below.
    const float full = bot.Health()->CurrentHp.Value();

    // The bot is about 56 degrees to the right of forward, a turn of roughly 0.3 s at 180 degrees
    // per second; the rest of the time is left for shots and flight.
    Seconds(1.5f);
    EXPECT_TRUE(tower.FindTarget()->LookAtTarget);
    ASSERT_FALSE(hits.empty());
    for (float d : hits) EXPECT_FLOAT_EQ(d, 12);
    EXPECT_FLOAT_EQ(bot.Health()->CurrentHp.Value(), full - 12 * static_cast<float>(hits.size()));

    // An in-round damage purchase applies to the next hits.
    playerBalance->Items = {Stats(0, 0, 0, 0), Stats(8, 0, 0, 0)};
    // Level 1 selects the second row of playerBalance, whose 8 is added to the base 12, giving the
    // 20 expected at the end.
    tower.Level()->PlayerLvlDmg = 1;
    const std::size_t before = hits.size();
    Seconds(1.5f);
    ASSERT_GT(hits.size(), before + 1);
    EXPECT_FLOAT_EQ(hits.back(), 20);
}

}  // namespace
}  // namespace Tests::Game
