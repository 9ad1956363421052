// A crowd at the tower, headless, with the real content except the enemy table, edited so that the
// first wave brings thirty soldiers, three big bots and a boss that neither fall nor hurt: once they
// all have walked in, their bodies stand apart with a gap that shows between them, and none stands
// inside the tower: each is kept off by its own size.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/time.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/box_collider.h"
#include "framework/managers/managers.h"
#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/components/c_bot.h"
#include "game/gameplay/components/c_nav_mesh_movement.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/level_data.h"
#include "tests/scenarios/boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;

float Flat(const Engine::Vec3& a, const Engine::Vec3& b) { return Engine::Vec2::Distance({a.x, a.z}, {b.x, b.z}); }

// How far the tower reaches from its centre at a bot's height: its barrel's tip.
constexpr float kTowerReach = 1.35f;
// The least ground between two bodies that reads as two bots at the distance that frames the arena
// (a few pixels on a small phone); a crowd's push takes a few centimetres off the agents' spacing.
constexpr float kVisibleGap = 0.2f;

// The circle a bot's body covers whichever way it turns: the inscribed one of its collider's footprint.
float BodyRadius(const Components::CBot& bot) {
    const auto* box = bot.GetSceneObject().GetComponent<Engine::BoxCollider>();
    return box ? std::min(box->Size().x, box->Size().z) * 0.5f : 0.0f;
}

// The parameter is MData.Level: 0, 1 and 2 choose the three arenas.
class CrowdRound : public Scenarios::BootTest, public testing::WithParamInterface<int> {};

TEST_P(CrowdRound, BotsAtTheTowerKeepAVisibleGapAndStayOffTheTowerByTheirOwnSize) {
    ASSERT_TRUE(BootToMenu(GetParam()));
    Configs::EnemyBalanceItem& first = OnlyTheFirstWave();
    first.RegularEnemiesNumber = 30;
    first.BigEnemiesNumber = 3;
    first.BossEnemiesNumber = 1;
    first.RegularEnemyHealth = first.BigEnemyHealth = first.BossEnemyHealth = 1000000;
    first.RegularEnemyDamage = first.BigEnemyDamage = first.BossEnemyDamage = 0;

    Game()->LaunchRound().Forget();
    ASSERT_TRUE(StepUntil([this] { return Game()->RoundIsActive; }));
    Core::LevelData& level = *WorldManager()->CurrentLevel.Value().Get();
    ASSERT_NE(level.Player(), nullptr);
    // The wave spawns over its 30 s; the last ones walk in and the crowd settles.
    Seconds(55);
    ASSERT_TRUE(Game()->RoundIsActive);
    const Engine::Vec3 tower = level.Player()->GetTransform().Position();
    const std::vector<Components::CBot*> bots = level.BotSpawner()->SpawnedBots();
    ASSERT_EQ(bots.size(), 34u);

    struct Standing {
        std::string name;
        Engine::Vec3 at;
        float radius;
    };
    std::vector<Standing> crowd;
    for (Components::CBot* bot : bots) {
        ASSERT_NE(bot->Movement()->Agent(), nullptr);
        const float body = BodyRadius(*bot);
        ASSERT_GT(body, 0.0f) << bot->GetSceneObject().Name() << " has no body";
        crowd.push_back({bot->GetSceneObject().Name(), bot->GetTransform().Position(), body});
    }
    float worstGap = 1e9f, worstTower = 1e9f;
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        const float fromTower = Flat(crowd[i].at, tower) - crowd[i].radius - kTowerReach;
        worstTower = std::min(worstTower, fromTower);
        EXPECT_GE(fromTower, 0.0f) << crowd[i].name << " stands in the tower";
        for (std::size_t j = i + 1; j < crowd.size(); ++j) {
            const float gap = Flat(crowd[i].at, crowd[j].at) - crowd[i].radius - crowd[j].radius;
            worstGap = std::min(worstGap, gap);
            EXPECT_GE(gap, kVisibleGap) << crowd[i].name << " and " << crowd[j].name << " merge";
        }
    }
    std::printf("%s: least gap between bodies %.3f m, least clearance from the tower %.3f m\n", level.GetSceneObject().Name().c_str(), worstGap,
                worstTower);
}

INSTANTIATE_TEST_SUITE_P(EveryArena, CrowdRound, testing::Values(0, 1, 2), [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

}  // namespace
