// CPlayer: the tower's stats from the menu and in-round tables (with clamping), in-round purchases
// applied at once, the death and the loss one second later, and the visibility marker.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/player_visibility_area.h"
#include "tests/game/gameplay/combat_fixture.h"

namespace Tests::Game {
namespace {

using Components::CPlayer;

// Holds the subscriptions whose callbacks write to a test's local variables.
class CPlayerTest : public CombatTest {
protected:
    /// Loads the level and steps past the tower's two-frame arming.
    CPlayer& ArmedTower() {
        // Loads the level anew on each call, so persistent levels must be set before it and
        // in-round levels after it.
        LoadLevel();
        Frames(3);
        return Tower();
    }
    Engine::SubscriptionBag bag;
    // Runs before the base fixtures' destructors, so the subscriptions end while what those
    // fixtures own still exists.
    ~CPlayerTest() override { bag.Clear(); }
};

// Damage is one row from each table added together, with each level clamped into its own table:
// persistent level 5 of a three-row table uses row 2.
TEST_F(CPlayerTest, DamageIsTheClampedMenuRowPlusTheCappedInRoundRow) {
    struct Case {
        int persistent, inRound;
        float expected;
    } cases[] = {
        {5, 1, 17},   // menu row 2 (15) + in-round row 1 (2)
        {0, 0, 10},
        {-3, 2, 14},  // negative persistent level: row 0
        {2, 9, 19},   // in-round level past the table: its last row (4)
    };
    playerMenuBalance->Items = {Stats(10, 2, 100, 1), Stats(12, 2, 100, 1), Stats(15, 2, 100, 1)};
    playerBalance->Items = {Stats(0, 0, 0, 0), Stats(2, 0, 0, 0), Stats(4, 0, 0, 0)};
    PlaceAll();
    for (const Case& c : cases) {
        data->PlayerLvlDmg = c.persistent;
        CPlayer& tower = ArmedTower();
        // Set on the level that was just loaded. No frame is stepped before the check, so the
        // weapon must follow the change at once.
        Tower().Level()->PlayerLvlDmg = c.inRound;
        EXPECT_FLOAT_EQ(tower.Weapon()->Damage, c.expected) << c.persistent << ", " << c.inRound;
    }
}

TEST_F(CPlayerTest, FireRateHealthAndRegenerationAddBothTablesAndFollowPurchasesAtOnce) {
    playerMenuBalance->Items = {Stats(10, 2, 100, 1)};
    playerBalance->Items = {Stats(0, 0.5f, 20, 0.5f), Stats(1, 2, 50, 2)};
    PlaceAll();
    CPlayer& tower = ArmedTower();
    // The table gives shots per second while the weapon stores seconds between shots: 1 / (2 +
    // 0.5) = 0.4.
    EXPECT_FLOAT_EQ(tower.Weapon()->FireRate, 0.4f);  // 2 + 0.5 shots per second
    EXPECT_FLOAT_EQ(tower.Health()->MaxHp.Value(), 120);
    EXPECT_FLOAT_EQ(tower.Health()->RegenHp.Value(), 1.5f);
    // At 1.5 health per second a frame adds 0.025, so the few frames since arming stay below the
    // 0.1 allowed here.
    EXPECT_LT(tower.Health()->CurrentHp.Value(), 100.1f);  // starts at the menu health, then regenerates
    EXPECT_FLOAT_EQ(tower.StartHp(), 100);

    Core::LevelData& level = *tower.Level();
    // In-round level 1 picks the second row: 1 / (2 + 2) = 0.25 s between shots, 100 + 50 = 150
    // health and 1 + 2 = 3 regeneration, again without stepping a frame.
    level.PlayerLvlFireRate = 1;
    level.PlayerLvlHp = 1;
    level.PlayerLvlRegenHp = 1;
    EXPECT_FLOAT_EQ(tower.Weapon()->FireRate, 0.25f);
    EXPECT_FLOAT_EQ(tower.Health()->MaxHp.Value(), 150);
    EXPECT_FLOAT_EQ(tower.Health()->RegenHp.Value(), 3);
}

TEST_F(CPlayerTest, StatsAreSetTwoFramesAfterTheTowerStarts) {
    playerMenuBalance->Items = {Stats(33, 2, 100, 1)};
    PlaceAll();
    LoadLevel();
    CPlayer& tower = Tower();
    // Read right after loading, before arming has filled in the stats.
    EXPECT_FLOAT_EQ(tower.Weapon()->Damage, 0);
    Frames(3);
    EXPECT_FLOAT_EQ(tower.Weapon()->Damage, 33);
    EXPECT_FLOAT_EQ(tower.Health()->CurrentHp.Value(), 100);
}

TEST_F(CPlayerTest, DeathFiresOnceAndTheRoundIsLostOneSecondLaterOnce) {
    PlaceAll();
    StartRound();
    Frames(3);
    CPlayer& tower = Tower();
    int deaths = 0;
    std::vector<double> losses;
    tower.Die.Subscribe([&deaths] { ++deaths; }).AddTo(bag);
    game->LoseConditionReached.Subscribe([&losses] { losses.push_back(Engine::Time::GameTime()); }).AddTo(bag);
    // Off the origin and above the ground, so the later check shows that death lowers only the
    // height to 0 and keeps x and z.
    tower.GetTransform().SetPosition({2, 1, 3});

    tower.Health()->TakeDamage.Fire(60);
    tower.Health()->TakeDamage.Fire(60);  // 100 - 120: dead
    // Taken in the same frame as the killing hit, as the base for measuring the delay.
    const double diedAt = Engine::Time::GameTime();
    tower.Health()->TakeDamage.Fire(60);  // further below zero: no second death
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(tower.View()->TowerGo()->ActiveSelf());
    EXPECT_EQ(tower.GetTransform().Position(), (Engine::Vec3{2, 0, 3}));

    Seconds(0.9f);
    EXPECT_TRUE(losses.empty());
    Seconds(0.2f);
    ASSERT_EQ(losses.size(), 1u);
    // The delay is counted in whole frames, so it may be off by up to one and a half frames of
    // 1/60 s.
    EXPECT_NEAR(losses[0] - diedAt, 1.0, 1.5 / 60);
    EXPECT_FALSE(game->RoundIsActive);
    // Well past the delay, so a second loss from the third hit would have shown up.
    Seconds(3);
    EXPECT_EQ(losses.size(), 1u);
    EXPECT_EQ(deaths, 1);
}

TEST_F(CPlayerTest, AnEmptyMenuTableIsReportedWhenTheTowerArms) {
    playerMenuBalance->Items.clear();
    PlaceAll();
    LoadLevel();
    Frames(3);
    // With no row to read, the damage stays at its initial zero and the tower still exists.
    EXPECT_FLOAT_EQ(Tower().Weapon()->Damage, 0);
    bool reported = false;
    // Looks for part of the message, so the wording around it can change.
    for (const auto& text : Logged().Texts(Engine::LogLevel::Error))
        if (text.find("menu balance table has no rows") != std::string::npos) reported = true;
    EXPECT_TRUE(reported);
}

TEST_F(CPlayerTest, TheVisibilityMarkerIsScaledToTheRadiusShortlyAfterTheTowerIsCreated) {
    PlaceAll();
    LoadLevel();
    Core::PlayerVisibilityArea& area = *Tower().VisibilityArea();
    EXPECT_FLOAT_EQ(area.CurrentValue(), 5);
    Seconds(0.15f);
    // The radius goes to x and z, while y stays 1 and the marker keeps its thickness.
    EXPECT_EQ(area.AreaT()->LocalScale(), (Engine::Vec3{5, 1, 5}));
    area.Level = 3;
    EXPECT_FLOAT_EQ(area.CurrentValue(), 5.3f);
}

}  // namespace
}  // namespace Tests::Game
