// Fast bots in a whole round on every arena, headless, with the real content except the enemy table,
// edited so that the first wave brings three fast bots too tough to fall on their first approach and
// no wave brings anything else: each one drives at the tower and on past it without stopping,
// shooting on the move, turns for more passes and is shot down.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/time.h"
#include "framework/managers/managers.h"
#include "game/config/mconfig.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/level_data.h"
#include "tests/scenarios/boot_fixture.h"
#include "tests/scenarios/round/round_recorder.h"

namespace {

using namespace Oskerra::Quorrin;

float Flat(const Engine::Vec3& a, const Engine::Vec3& b) { return Engine::Vec2::Distance({a.x, a.z}, {b.x, b.z}); }

// The parameter is MData.Level: 0, 1 and 2 choose the three arenas.
class FastBotRound : public Scenarios::BootTest, public testing::WithParamInterface<int> {};

TEST_P(FastBotRound, EachFastBotDrivesPastTheTowerAndIsKilled) {
    ASSERT_TRUE(BootToMenu(GetParam()));
    // Spawned 0, 10 and 20 s into the first wave; four hits of the unupgraded tower each.
    Configs::EnemyBalanceItem& first = OnlyTheFirstWave();
    auto* config = Trevalo::Core::ManagersCore::Managers::Resolve<AppManagers::MConfig>();
    first.FastEnemiesNumber = 3;
    first.FastEnemyHealth = 40;
    const Configs::CoreConfig& core = *config->Core();

    Game()->LaunchRound().Forget();
    ASSERT_TRUE(StepUntil([this] { return Game()->RoundIsActive; }));
    Core::LevelData& level = *WorldManager()->CurrentLevel.Value().Get();
    ASSERT_NE(level.Player(), nullptr);
    Frames(3);  // the tower arms two frames after it is enabled

    const int moneyBefore = Data()->Money.Value(), gemsBefore = Data()->Gems.Value();
    Scenarios::RoundRecorder recorder(level, *Game(), *Data(), core.botDistanceForAttack, core.playerDetectAdditionalDist);
    const double start = Engine::Time::GameTime();
    while (Engine::Time::GameTime() - start < 90 && recorder.Log().killCounter < 3) {
        Frames(1);
        recorder.Observe();
    }
    Seconds(2);  // the packs of the last kill land
    recorder.Observe();
    const Scenarios::RoundLog& log = recorder.Log();
    const Engine::Vec3 tower = level.Player()->GetTransform().Position();

    std::printf("%s: tower at (%.1f, %.1f), its sight %.2f m\n", level.GetSceneObject().Name().c_str(), tower.x, tower.z, log.towerSight);
    ASSERT_EQ(log.bots.size(), 3u);
    for (const Scenarios::BotRecord& bot : log.bots) {
        SCOPED_TRACE(bot.name);
        std::printf("  %s\n", bot.name.c_str());
        for (const auto& [time, p] : bot.track)
            std::printf("    t=%5.1f s  (%6.2f, %6.2f)  %5.2f m from the tower\n", time - start, p.x, p.z, Flat(p, tower));
        EXPECT_EQ(bot.type, BotUnitType::Fast);
        EXPECT_GT(bot.farthestFromSpawn, 10.0f) << "it never left its spawn point";
        EXPECT_TRUE(bot.passedTower);
        // The tower's collider reaches 0.8 m from its centre, a fast bot's 0.55 m from its own.
        EXPECT_GT(bot.closestToTower, 0.8f + 0.55f) << "it drove into the tower";
        EXPECT_LT(bot.closestToTower, log.towerSight) << "it never came within the tower's sight";
        EXPECT_FALSE(bot.stoppedAlive) << "it was stopped before it died";
        EXPECT_LE(bot.closestToTower, core.botDistanceForAttack) << "it never came within attack distance";
        EXPECT_GT(bot.shotsWhileMoving, 0);
        EXPECT_EQ(bot.shotsStandingAlive, 0) << "it shot standing";
        EXPECT_GE(bot.diedAt, 0) << "it was never killed";
    }
    EXPECT_EQ(log.killCounter, 3);
    // Each kill pays its coins and two gems (a finished wave may have paid a gem too).
    EXPECT_GE(Data()->Money.Value() - moneyBefore, 3 * first.FastEnemyCoinDrop);
    EXPECT_GE(Data()->Gems.Value() - gemsBefore, 3 * 2);
    EXPECT_TRUE(log.obstacleEntries.empty()) << log.obstacleEntries.front();
    EXPECT_TRUE(Logged().Texts(Engine::LogLevel::Error).empty()) << Logged().Texts(Engine::LogLevel::Error).front();
}

INSTANTIATE_TEST_SUITE_P(EveryArena, FastBotRound, testing::Values(0, 1, 2), [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

}  // namespace
