// A whole round from the real content, headless, with the real navigation mesh and physics: a player
// who finished the tutorial launches a round at double speed and does nothing until the tower falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>

#include "engine/core/time.h"
#include "game/config/levels_config.h"
#include "game/config/mconfig.h"
#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/components/c_bot.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/time_controller.h"
#include "game/gameplay/wave_controller.h"
#include "engine/ui/button.h"
#include "framework/managers/managers.h"
#include "game/screens/uiw_gameplay.h"
#include "tests/scenarios/boot_fixture.h"
#include "tests/scenarios/round/round_recorder.h"

namespace {

using namespace Oskerra::Quorrin;
using Scenarios::RoundLog;

class RoundScenario : public Scenarios::BootTest {
protected:
    const Configs::CoreConfig& Core() { return *Trevalo::Core::ManagersCore::Managers::Resolve<AppManagers::MConfig>()->Core(); }
    Core::LevelData* Level() { return WorldManager()->CurrentLevel.Value().Get(); }

    // Boots a returning player with the given persistent tower levels, launches a round at time scale
    // 2 and plays it until the round-end window opens or `maxGameSeconds` of game time went by.
    RoundLog Play(int towerLevel, double maxGameSeconds, const std::function<void()>& everyFrame = {}) {
        Store().SetInt("TutorialCompleted", 1);
        for (const char* key : {"PlayerLvlDmg", "PlayerLvlFireRate", "PlayerLvlHp", "PlayerLvlRegenHp"}) Store().SetInt(key, towerLevel);
        EXPECT_TRUE(Boot());
        EXPECT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }));
        // These rounds measure the tower against the endless waves: an arena cleared after its
        // configured waves would end them before the tower falls.
        Trevalo::Core::ManagersCore::Managers::Resolve<AppManagers::MConfig>()->Levels()->WavesToClear.clear();
        Game()->LaunchRound().Forget();
        EXPECT_TRUE(StepUntil([this] { return Game()->RoundIsActive; }));
        Core::LevelData* level = Level();
        if (!level || !level->Player()) {
            ADD_FAILURE() << "no level with a tower after the launch";
            return {};
        }
        Frames(3);  // the tower arms two frames after it is enabled
        level->TimeController()->NextTimeScaleLvl.Fire();
        level->TimeController()->NextTimeScaleLvl.Fire();
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 2.0f);

        auto recorder = std::make_unique<Scenarios::RoundRecorder>(*level, *Game(), *Data(), Core().botDistanceForAttack, Core().playerDetectAdditionalDist);
        const double start = Engine::Time::GameTime();
        while (CurrentWindowName() != "UIWRoundEnd" && Engine::Time::GameTime() - start < maxGameSeconds) {
            Frames(1);
            recorder->Observe();
            if (everyFrame) everyFrame();
        }
        Frames(2);
        recorder->Observe();
        return recorder->Log();
    }

    static void Report(const char* title, const RoundLog& log) {
        std::printf("%s: waves started %d, kills %d, bots %zu, tower max hp %.0f, hp at wave starts:", title, log.wavesStarted, log.killCounter,
                    log.bots.size(), log.towerMaxHp);
        for (float hp : log.towerHpAtWaveStart) std::printf(" %.0f", hp);
        std::printf(", tower fell at game time %.1f s\n", log.towerDiedAt);
    }
};

TEST_F(RoundScenario, AnUnupgradedTowerHoldsAFewWavesKillsAndIsPaidThenFallsAndTheRoundIsLost) {
    const int moneyBefore = 80, gemsBefore = 50;
    const RoundLog log = Play(0, 600);
    Report("unupgraded tower", log);
    std::printf("tower shots %zu, bots spawned inside an obstacle's footprint %ld\n", log.towerShots.size(),
                std::count_if(log.bots.begin(), log.bots.end(), [](const auto& b) { return b.spawnedInObstacle; }));
    const Configs::CoreConfig& core = Core();
    const float frame = 2.0f / 60;  // game time of one frame at time scale 2

    // Bots appear on the ring around the spawn point and drive around every obstacle.
    ASSERT_FALSE(log.bots.empty());
    for (const auto& bot : log.bots) {
        EXPECT_GE(bot.spawnRadius, core.spawnBotRadiusMin - 1e-3f) << bot.name;
        EXPECT_LE(bot.spawnRadius, core.spawnBotRadiusMax + 1e-3f) << bot.name;
    }
    EXPECT_TRUE(log.obstacleEntries.empty()) << log.obstacleEntries.size() << " frames, first: " << log.obstacleEntries.front();

    // Slow kinds stop at attack distance and shoot from there; fast ones shoot on the move and drive
    // on past the tower.
    constexpr double kBrakingTime = 0.5;  // game seconds from full speed to standing, with room
    int slowInRange = 0, slowShooters = 0, fastSeen = 0;
    for (const auto& bot : log.bots) {
        if (bot.type == BotUnitType::Fast) {
            if (bot.closestToTower > core.botDistanceForAttack) continue;  // killed on the way in
            ++fastSeen;
            EXPECT_TRUE(bot.passedTower) << bot.name;
            EXPECT_GT(bot.shotsWhileMoving, 0) << bot.name;
            continue;
        }
        if (bot.closestToTower > core.botDistanceForAttack) continue;
        ++slowInRange;
        if (bot.diedAt >= 0 && bot.diedAt - bot.enteredRangeAt < kBrakingTime) continue;  // shot down while braking
        EXPECT_TRUE(bot.stoodInRange) << bot.name;
        EXPECT_GT(bot.closestToTower, core.botDistanceForAttack - 0.5f) << bot.name << " drove up to the tower";
        if (bot.shots > 0) ++slowShooters;
    }
    EXPECT_GT(slowInRange, 0);
    EXPECT_GT(slowShooters, 0) << "no bot shot from attack distance";
    EXPECT_GT(fastSeen, 0) << "no fast bot reached the tower";

    // The tower shoots only when turned toward the closest bot, at its weapon's interval.
    ASSERT_GT(log.towerShots.size(), 10u);
    // The tower turns to a new target but does not follow one that moves while it is aimed (a fast
    // bot passing close by), so only most shots leave along its facing.
    size_t aimedShots = 0;
    for (size_t i = 0; i < log.towerShots.size(); ++i) {
        const auto& shot = log.towerShots[i];
        EXPECT_LE(shot.targetDistance, log.towerSight + 0.2f) << "shot " << i;
        EXPECT_NEAR(shot.targetDistance, shot.closestDistance, 0.3f) << "shot " << i;
        if (shot.aimErrorDegrees < 10.0f) ++aimedShots;
        if (i > 0) {
            const double gap = shot.time - log.towerShots[i - 1].time;
            EXPECT_GE(gap, shot.fireInterval - 1e-3) << "shot " << i;
        }
    }
    EXPECT_GT(aimedShots, log.towerShots.size() * 8 / 10);
    double shortestGap = 1e9;
    float intervalAtShortest = 0;
    for (size_t i = 1; i < log.towerShots.size(); ++i)
        if (log.towerShots[i].time - log.towerShots[i - 1].time < shortestGap) {
            shortestGap = log.towerShots[i].time - log.towerShots[i - 1].time;
            intervalAtShortest = log.towerShots[i].fireInterval;
        }

    EXPECT_NEAR(shortestGap, intervalAtShortest, frame + 1e-3) << "the tower never fired at its full rate";

    // Kills are counted once each, 0.1 s before the bot is removed; every pack flies off and pays once.
    int deadLongEnough = 0, dead = 0;
    for (const auto& bot : log.bots) {
        if (bot.diedAt < 0) continue;
        ++dead;
        if (bot.diedAt + 2.0 < log.towerDiedAt) ++deadLongEnough;
    }
    EXPECT_GE(log.killCounter, deadLongEnough);
    EXPECT_LE(log.killCounter, dead);
    EXPECT_GE(log.killCounter, 5);
    EXPECT_EQ(log.framesCreditedWrongly, 0);
    EXPECT_GT(log.packsDelivered[0], 0);
    EXPECT_GT(log.packsDelivered[1], 0);
    EXPECT_EQ(log.balanceGain[0], log.packAmount[0]);
    EXPECT_EQ(log.balanceGain[1], log.packAmount[1]);
    EXPECT_EQ(Data()->Money.Value(), moneyBefore + log.balanceGain[0]);
    EXPECT_EQ(Data()->Gems.Value(), gemsBefore + log.balanceGain[1]);
    EXPECT_GE(log.lowestPackPeak, 2.0f) << "a pack paid without flying off";

    // The tower falls; one second later the round is lost, once, and the round-end window opens.
    ASSERT_GE(log.towerDiedAt, 0) << "the tower survived " << log.wavesStarted << " waves";
    EXPECT_NEAR(log.loseConditionAt - log.towerDiedAt, 1.0, frame + 1e-3);
    EXPECT_EQ(log.loseConditionFirings, 1);
    ASSERT_EQ(log.roundFinished.size(), 1u);
    EXPECT_FALSE(log.roundFinished[0].first);
    EXPECT_EQ(CurrentWindowName(), "UIWRoundEnd");
    EXPECT_FALSE(Game()->RoundIsActive);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);  // the speed levels reset on a loss
    EXPECT_TRUE(Logged().Texts(Engine::LogLevel::Error).empty()) << Logged().Texts(Engine::LogLevel::Error).front();

    // Balance: an unupgraded tower falls within the first waves.
    EXPECT_LE(log.wavesStarted, 6) << "an unupgraded tower should not outlast six waves";
}

TEST_F(RoundScenario, ATowerWithFiveMenuLevelsInEachStatOutlastsSixWaves) {
    const RoundLog log = Play(5, 900);
    Report("tower at menu level 5", log);
    EXPECT_GT(log.wavesStarted, 6);
    EXPECT_GT(log.towerMaxHp, 100.0f);
}

// A player who taps the in-round upgrades whenever the round's money allows, one stat after the other.
TEST_F(RoundScenario, SpendingTheRoundsMoneyOnUpgradesKeepsTheTowerStandingLonger) {
    // Each stat with its tab and the button that opens the tab; the upgrade buttons work only in the open tab.
    const std::string area = "SafeArea/Bottom/Area/", tabs = "SafeArea/Bottom/Buttons/";
    const std::array<std::array<std::string, 3>, 4> stats{{{"AttackTab", "AttackTabBtn", "Damage"},
                                                           {"DefenceTab", "DefenceTabBtn", "Hp"},
                                                           {"AttackTab", "AttackTabBtn", "FireRate"},
                                                           {"DefenceTab", "DefenceTabBtn", "RegenHp"}}};
    int next = 0, purchases = 0;
    double lastTap = 0;
    auto find = [this](const std::string& path) -> Engine::SceneObject* {
        auto* window = World().FindObjectOfType<UI::UIWGameplay>();
        Engine::Transform* t = window ? window->GetTransform().Find(path) : nullptr;
        return t ? &t->GetSceneObject() : nullptr;
    };
    const RoundLog log = Play(0, 900, [&] {
        if (Engine::Time::GameTime() - lastTap < 1.0 || !Game()->RoundIsActive) return;
        const auto& [tab, tabButton, stat] = stats[next];
        Engine::SceneObject* tabObject = find(area + tab);
        ASSERT_NE(tabObject, nullptr) << tab;
        if (!tabObject->ActiveInHierarchy()) {
            find(tabs + tabButton)->GetComponent<Engine::Button>()->Click();
            return;
        }
        lastTap = Engine::Time::GameTime();
        const int before = Data()->Money.Value();
        find(area + tab + "/" + stat + "/UpgradeBtn")->GetComponent<Engine::Button>()->Click();
        if (Data()->Money.Value() < before) {
            ++purchases;
            next = (next + 1) % 4;
        }
    });
    Report("tower with in-round purchases", log);
    std::printf("in-round purchases %d\n", purchases);
    EXPECT_GT(purchases, 4);
    ASSERT_GE(log.towerDiedAt, 0);
    EXPECT_GT(log.wavesStarted, 6);
}

// Every arena has an obstacle within 6-8 m of its spawn point; the spawner must keep bots on the
// walkable floor of the ring.
class SpawnRingTest : public RoundScenario, public testing::WithParamInterface<int> {};

TEST_P(SpawnRingTest, BotsNeverAppearInsideAnObstacle) {
    Store().SetInt("TutorialCompleted", 1);
    Store().SetInt("Level", GetParam());
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }));
    Game()->LaunchRound().Forget();
    ASSERT_TRUE(StepUntil([this] { return Game()->RoundIsActive; }));
    Core::LevelData& level = *Level();
    int inside = 0;
    std::string example;
    for (int i = 0; i < 200; ++i) {
        Components::CBot* bot = level.BotSpawner()->Spawn(BotUnitType::Regular);
        const std::string obstacle = Scenarios::ObstacleAt(level, bot->GetTransform().Position());
        if (!obstacle.empty() && inside++ == 0) example = bot->GetSceneObject().Name() + " in " + obstacle;
        World().Destroy(&bot->GetSceneObject());
    }
    EXPECT_EQ(inside, 0) << "of 200 spawns on " << level.GetSceneObject().Name() << ", e.g. " << example;
}

INSTANTIATE_TEST_SUITE_P(EveryArena, SpawnRingTest, testing::Values(0, 1, 2));

}  // namespace
