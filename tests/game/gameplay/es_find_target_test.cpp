// ESFindTarget: the tower's closest visible bot (radius boundary, tie-break by spawn order, target
// changes, the turn before it counts as aimed) and the bots' attack distance.
#include <gtest/gtest.h>

#include <cmath>

#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/es_nav_mesh_movement.h"
#include "game/gameplay/player_visibility_area.h"
#include "tests/game/gameplay/combat_fixture.h"

namespace Tests::Game {
namespace {

using Components::CBot;
using Components::CFindTarget;

class ESFindTargetTest : public CombatTest {
protected:
    /// A round in progress with the tower armed and its finder initialised.
    CFindTarget& RoundWithTower() {
        PlaceAll();
        StartRound();
        Frames(3);
        CFindTarget& finder = *Tower().FindTarget();
        if (!finder.Initialized) throw Engine::InvalidOperationError("the tower's finder is not initialised");
        return finder;
    }
    Engine::Transform* TargetOf(const CFindTarget& f) { return f.Target.Value().Get(); }
};

TEST_F(ESFindTargetTest, ABotIsVisibleUpToTheRadiusPlusTheAllowanceWhateverTheHeights) {
    struct Case {
        float distance, height;
        bool visible;
    } cases[] = {{5.2f, 0, true}, {5.3f, 0, false}, {5.2f, 4, true}, {5.3f, -2, false}, {1, 9, true}};
    CFindTarget& tower = RoundWithTower();  // tower at (0, 1, 0), radius 5, allowance 0.25
    for (const Case& c : cases) {
        CBot& bot = SpawnBotAt(BotUnitType::Regular, {c.distance * std::cos(0.7f), c.height, c.distance * std::sin(0.7f)});
        Frames(1);
        EXPECT_EQ(tower.TargetIsVisible, c.visible) << c.distance << " at height " << c.height;
        EXPECT_EQ(TargetOf(tower), c.visible ? &bot.GetTransform() : nullptr);
        World().Destroy(&bot.GetSceneObject());  // leaves the spawner's live bots
        Frames(1);
    }
}

TEST_F(ESFindTargetTest, WithNoBotsNothingIsVisibleAndTheTargetIsEmpty) {
    CFindTarget& tower = RoundWithTower();
    Frames(5);
    EXPECT_FALSE(tower.TargetIsVisible);
    EXPECT_FALSE(tower.LookAtTarget);
    EXPECT_FALSE(tower.Target.Value().IsAssigned());
}

TEST_F(ESFindTargetTest, OfTwoBotsAtTheSameDistanceTheEarlierSpawnedIsChosen) {
    CFindTarget& tower = RoundWithTower();
    CBot& first = SpawnBotAt(BotUnitType::Big, {-3, 1, 0});
    SpawnBotAt(BotUnitType::Regular, {3, 1, 0});
    Frames(1);
    EXPECT_EQ(TargetOf(tower), &first.GetTransform());

    const std::vector<CBot*> none;
    EXPECT_EQ(Systems::ESFindTarget::GetClosest({}, none), nullptr);
}

TEST_F(ESFindTargetTest, TheTowerIsAimedOnlyOnceItsSpeedBasedTurnEnds) {
    core->playerRotSpeed = 90;  // degrees per second
    CFindTarget& tower = RoundWithTower();
    CBot& bot = SpawnBotAt(BotUnitType::Regular, {4, 1, 0});  // 90 degrees to the right of forward
    Frames(1);
    EXPECT_TRUE(tower.TargetIsVisible);
    EXPECT_FALSE(tower.LookAtTarget);
    Seconds(0.8f);
    EXPECT_FALSE(tower.LookAtTarget);
    Seconds(0.3f);
    EXPECT_TRUE(tower.LookAtTarget);
    EXPECT_NEAR(Tower().GetTransform().EulerAngles().y, 90, 0.5f);
    EXPECT_NEAR(Tower().View()->Animator()->GetTransform().LocalEulerAngles().y, core->playerRotEulerYOffset, 0.01f);

    // A bot moving while the tower is aimed does not renew the turn.
    bot.GetTransform().SetPosition({0, 1, 4});
    Seconds(0.5f);
    EXPECT_TRUE(tower.LookAtTarget);
    EXPECT_NEAR(Tower().GetTransform().EulerAngles().y, 90, 0.5f);
}

TEST_F(ESFindTargetTest, WhenTheTargetDiesTheNextClosestBotIsTakenAndANewTurnStarts) {
    playerMenuBalance->Items = {Stats(0, 2, 100, 1)};  // harmless tower: the test decides who dies
    CFindTarget& tower = RoundWithTower();
    CBot& near = SpawnBotAt(BotUnitType::Regular, {0, 1, 2});
    CBot& far = SpawnBotAt(BotUnitType::Regular, {-4, 1, 0});
    Seconds(2);
    ASSERT_TRUE(tower.LookAtTarget);
    EXPECT_EQ(TargetOf(tower), &near.GetTransform());

    World().Destroy(&near.GetSceneObject());
    Frames(2);  // gone at the end of the first frame
    EXPECT_EQ(TargetOf(tower), &far.GetTransform());
    EXPECT_FALSE(tower.LookAtTarget);
    EXPECT_TRUE(Tower().View()->RotateTween.IsPlaying());

    far.GetTransform().SetPosition({-9, 1, 0});  // out of the radius: the target is cleared
    Frames(1);
    EXPECT_FALSE(tower.TargetIsVisible);
    EXPECT_EQ(TargetOf(tower), nullptr);
}

TEST_F(ESFindTargetTest, ABotSeesAndAimsAtTheTowerWithinTheAttackDistanceInclusive) {
    core->botDistanceForAttack = 2;
    RoundWithTower();
    struct Case {
        Engine::Vec3 position;
        bool sees;
    } cases[] = {{{2, 1, 0}, true}, {{0, 7, -2}, true}, {{2.01f, 1, 0}, false}, {{1.5f, 1, 1.5f}, false}};
    for (const Case& c : cases) {
        CBot& bot = SpawnBotAt(BotUnitType::Fast, c.position);
        Frames(1);  // registered at the end of its first frame: aimed at the tower at once
        Frames(1);
        CFindTarget& finder = *bot.FindTarget();
        EXPECT_EQ(TargetOf(finder), &Tower().GetTransform());
        EXPECT_EQ(finder.TargetIsVisible, c.sees) << c.position.x << ", " << c.position.z;
        EXPECT_EQ(finder.LookAtTarget, c.sees);
        World().Destroy(&bot.GetSceneObject());
        Frames(1);
    }
}

TEST_F(ESFindTargetTest, ABotRegisteredWhileTheLevelHasNoTowerNeverTargets) {
    RoundWithTower();
    World().Destroy(&Tower().GetSceneObject());
    Frames(1);
    CBot& bot = SpawnBotAt(BotUnitType::Regular, {1, 1, 0});
    Frames(3);
    EXPECT_FALSE(bot.FindTarget()->Initialized);
    EXPECT_FALSE(bot.FindTarget()->Target.Value().IsAssigned());
    EXPECT_EQ(Logged().Count("<b>[ESFindTarget]:</b> Can't init bot. Player destroyed or not spawned."), 1);
}

}  // namespace
}  // namespace Tests::Game

namespace Tests::Game {
namespace {

TEST(GameplaySystemsTest, TheAutomaticSystemsAreListedTargetingThenMovementThenShooting) {
    std::vector<const std::type_info*> order;
    for (const auto& entry : Trevalo::Core::ECS::SystemClasses::All())
        if (entry.info->declarations.RegistersAutomatically()) order.push_back(entry.info->type);
    const std::vector<const std::type_info*> expected = {&typeid(Systems::ESFindTarget), &typeid(Systems::ESNavMeshMovement), &typeid(Systems::ESShooting)};
    ASSERT_EQ(order.size(), expected.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(*order[i], *expected[i]) << i;
}

}  // namespace
}  // namespace Tests::Game
