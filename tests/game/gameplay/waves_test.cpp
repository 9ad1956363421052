// The level runtime: spawn times per kind, routines that spill into the next wave, the wave clock,
// the wave past the end of the table, the level standing still once the round ended, speed levels and
// their reset on a loss, and rewards.
#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "engine/core/time.h"
#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/components/c_bot.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_nav_mesh_movement.h"
#include "game/gameplay/components/c_weapon.h"
#include "game/gameplay/currency_pack.h"
#include "game/gameplay/time_controller.h"
#include "game/gameplay/wave_controller.h"
#include "game/screens/uiw_round_end.h"
#include "tests/game/gameplay/world_fixture.h"

namespace {

using namespace Tests::Game;
using Components::CBot;
constexpr double kFrame = 1.0 / 60;

class WavesTest : public WorldTest {
protected:
    void SetUp() override { AddLevelTemplate("Arena1"); }

    /// Starts a round and records every spawn (kind, game time, row stats) from then on.
    Core::LevelData* Start() {
        PlaceManagers();
        level = StartRound();
        roundStart = Engine::Time::GameTime();
        added = level->BotSpawner()->BotAdded.Subscribe([this](CBot* bot) { spawns.push_back({bot, Engine::Time::GameTime() - roundStart}); });
        return level;
    }
    /// Spawn times of one kind, seconds after the round start (the bot's kind is set right after its
    /// spawn, so it is read at the end).
    std::vector<double> TimesOf(BotUnitType type) const {
        std::vector<double> out;
        for (const auto& s : spawns)
            if (s.bot.Get() && s.bot->Type == type) out.push_back(s.time);
        return out;
    }
    std::vector<Core::CurrencyPack*> Packs(CurrencyType type) const {
        std::vector<Core::CurrencyPack*> out;
        for (Engine::Transform* t : pool->SpawnedInstances())
            if (auto* p = t->GetSceneObject().GetComponent<Core::CurrencyPack>(); p && p->Type() == type) out.push_back(p);
        return out;
    }
    static void ExpectTimes(const std::vector<double>& actual, const std::vector<double>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 2.5 * kFrame) << "spawn " << i;
    }

    struct Spawn {
        Engine::Handle<CBot> bot;
        double time;
    };
    Core::LevelData* level = nullptr;
    double roundStart = 0;
    std::vector<Spawn> spawns;
    Engine::Disposable added;
};

TEST_F(WavesTest, EachKindSpawnsOnItsOwnIntervalFromOneSecondAfterTheRoundStart) {
    enemies->Items = {Row(10, 1, 3, 1), Row(0, 0, 0, 0)};
    Start();
    Seconds(31.5f);

    std::vector<double> regular;
    for (int i = 0; i < 10; ++i) regular.push_back(1 + 3.0 * i);
    ExpectTimes(TimesOf(BotUnitType::Regular), regular);
    ExpectTimes(TimesOf(BotUnitType::Fast), {1});
    ExpectTimes(TimesOf(BotUnitType::Big), {1, 11, 21});
    ExpectTimes(TimesOf(BotUnitType::Boss), {1});
    EXPECT_EQ(level->BotSpawner()->SpawnedCount(), 15);
}

TEST_F(WavesTest, FourFastBotsSpillPastTheirWaveWithTheRowOfTheWaveThatStartedLast) {
    Configs::EnemyBalanceItem wave1 = Row(0, 0, 0, 0);
    wave1.FastEnemyHealth = 99;
    enemies->Items = {Row(0, 4, 0, 0), wave1};
    double waveEndedAt = 0;
    Start();
    auto sub = level->WaveController()->WaveEnd.Subscribe([&] {
        if (waveEndedAt == 0) waveEndedAt = Engine::Time::GameTime() - roundStart;
    });
    Seconds(40);

    ExpectTimes(TimesOf(BotUnitType::Fast), {1, 11, 21, 31});
    EXPECT_NEAR(waveEndedAt, 30, 2 * kFrame);
    EXPECT_GT(spawns[3].time, waveEndedAt);  // the last one comes during the pause
    EXPECT_EQ(spawns[3].bot->Health()->MaxHp.Value(), 30);  // wave 1 has not started yet
}

TEST_F(WavesTest, TheNextWaveStartsItsTimerAndSpawningTimeBetweenWaveAfterTheTimerRanOut) {
    core->waveDuration = 10;
    core->timeBetweenWave = 3;
    enemies->Items = {Row(1, 0, 0, 0), Row(2, 0, 0, 0), Row(1, 0, 0, 0)};
    Start();
    Core::WaveController& waves = *level->WaveController();
    EXPECT_NEAR(waves.WaveTimer.Value(), 10, 1.5 * kFrame);  // the clock started with the round
    std::vector<std::pair<int, double>> starts;
    auto sub = waves.CurrentWave.Subscribe([&](int w) { starts.push_back({w, Engine::Time::GameTime() - roundStart}); });
    Seconds(13.5f);

    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].first, 1);
    EXPECT_NEAR(starts[1].second, 10 + kFrame + 3, 2.5 * kFrame);
    EXPECT_GT(waves.WaveTimer.Value(), 9);  // restarted at waveDuration
    // Wave 1's first bot spawns when the wave index rises, its second 5 s later (10 / 2).
    ExpectTimes(TimesOf(BotUnitType::Regular), {1, starts[1].second});
    EXPECT_EQ(Logged().Count("<b>[WaveController]:</b> Start wave: 1"), 1);
    EXPECT_EQ(Logged().Count("<b>[WaveController]:</b> Timer end"), 1);
}

TEST_F(WavesTest, WavesPastTheEndOfTheTableRepeatTheLastRow) {
    core->waveDuration = 4;
    core->timeBetweenWave = 1;
    enemies->Items = {Row(1, 0, 0, 0), Row(0, 0, 1, 0)};
    Start();
    Seconds(1 + 3 * 5 + 0.5f);  // waves 0, 1, 2 and 3 have started
    EXPECT_EQ(level->WaveController()->CurrentWave.Value(), 3);
    EXPECT_EQ(TimesOf(BotUnitType::Big).size(), 3u);
    EXPECT_EQ(Logged().Count("<b>[LevelData]:</b> Wave 2 is past the enemy balance table (2 rows); repeating the last row."), 1);
}

TEST_F(WavesTest, BotsTakeTheirKindsStatsFromTheRow) {
    enemies->Items = {Row(1, 1, 1, 1)};
    Start();
    Frames(61);
    std::map<BotUnitType, CBot*> byKind;
    for (CBot* bot : level->BotSpawner()->SpawnedBots()) byKind[bot->Type] = bot;
    ASSERT_EQ(byKind.size(), 4u);
    const Configs::EnemyBalanceItem r = Row(1, 1, 1, 1);
    struct Expect {
        BotUnitType type;
        int hp;
        float damage, speed;
        int coins;
    };
    for (Expect e : {Expect{BotUnitType::Regular, r.RegularEnemyHealth, r.RegularEnemyDamage, r.RegularEnemySpeed, r.RegularEnemyCoinDrop},
                     Expect{BotUnitType::Fast, r.FastEnemyHealth, r.FastEnemyDamage, r.FastEnemySpeed, r.FastEnemyCoinDrop},
                     Expect{BotUnitType::Big, r.BigEnemyHealth, r.BigEnemyDamage, r.BigEnemySpeed, r.BigEnemyCoinDrop},
                     Expect{BotUnitType::Boss, r.BossEnemyHealth, r.BossEnemyDamage, r.BossEnemySpeed, r.BossEnemyCoinDrop}}) {
        CBot& bot = *byKind[e.type];
        EXPECT_EQ(bot.Health()->MaxHp.Value(), static_cast<float>(e.hp));
        EXPECT_EQ(bot.Health()->CurrentHp.Value(), static_cast<float>(e.hp));
        EXPECT_EQ(bot.Weapon()->Damage, e.damage);
        EXPECT_EQ(bot.Movement()->CurrentSpeed.Value(), e.speed);
        EXPECT_EQ(bot.CoinDrop, e.coins);
    }
}

TEST_F(WavesTest, ALostRoundStopsTheSpawningAndTheWaveClock) {
    enemies->Items = {Row(10, 0, 0, 0)};
    Start();
    Seconds(5);
    const std::size_t before = spawns.size();
    const float timer = level->WaveController()->WaveTimer.Value();
    game->LoseConditionReached.Fire();
    Seconds(10);
    EXPECT_EQ(spawns.size(), before);
    EXPECT_EQ(level->WaveController()->WaveTimer.Value(), timer);
}

// However a round ends, nothing of the level runs on behind the round-end window: no bot spawns and
// the wave clock stands, here for 10 minutes of game time after the end.
struct StopCase {
    const char* name;
    float endAfter;  ///< seconds of game time from the round start to the key press
    Engine::Key key;  ///< Space wins, Return loses
    bool noBotYet;   ///< ended before the first spawn (one second in): no bot may ever be alive
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StandingLevelTest : public WavesTest, public testing::WithParamInterface<StopCase> {};

TEST_P(StandingLevelTest, NoBotSpawnsAndNoWaveAdvancesForTenMinutesAfterTheEnd) {
    const StopCase& c = GetParam();
    core->waveDuration = 6;
    core->timeBetweenWave = 2;
    // Wave 0's five fast bots come every 2 s (6 / 3), the last ones after the wave: its routine runs on
    // beside wave 1's, so stopping only the latest routine of each kind would not stop it.
    enemies->Items = {Row(2, 5, 0, 0), Row(3, 0, 0, 0)};
    Start();
    Seconds(c.endAfter);
    Press(c.key);
    ASSERT_FALSE(game->RoundIsActive);
    Core::WaveController& waves = *level->WaveController();
    const std::size_t spawned = spawns.size();
    const int wave = waves.CurrentWave.Value();
    const float timer = waves.WaveTimer.Value();

    Seconds(600);
    EXPECT_EQ(spawns.size(), spawned);
    EXPECT_EQ(waves.CurrentWave.Value(), wave);
    EXPECT_EQ(waves.WaveTimer.Value(), timer);
    if (c.noBotYet) {
        EXPECT_TRUE(level->BotSpawner()->SpawnedBots().empty());
    }
    EXPECT_NE(dynamic_cast<UI::UIWRoundEnd*>(ui->CurrentWindow().Value().Get()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ends, StandingLevelTest,
                         testing::Values(StopCase{"WonBeforeTheFirstSpawn", 0.5f, Engine::Key::Space, true},
                                         StopCase{"WonMidWave", 4, Engine::Key::Space, false},
                                         StopCase{"WonInThePauseBeforeTheNextWave", 7, Engine::Key::Space, false},
                                         StopCase{"LostInThePauseBeforeTheNextWave", 7, Engine::Key::Return, false},
                                         StopCase{"LostWhileAnEarlierWavesRoutineRunsOn", 8.5f, Engine::Key::Return, false}),
                         [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

struct SpeedCase {
    const char* steps;  // '+' raises, '-' lowers
    int level;
    float timeScale;
};

class SpeedLevelsTest : public WavesTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedLevelsTest, ClampAndSetTheTimeScale) {
    const SpeedCase c = GetParam();
    Start();
    Core::TimeController& time = *level->TimeController();
    for (const char* s = c.steps; *s; ++s) (*s == '+' ? time.NextTimeScaleLvl : time.PrevTimeScaleLvl).Fire();
    EXPECT_EQ(time.TimeScaleLvl.Value(), c.level);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), c.timeScale);
}

INSTANTIATE_TEST_SUITE_P(Steps, SpeedLevelsTest,
                         testing::Values(SpeedCase{"", 0, 1}, SpeedCase{"+", 1, 1.5f}, SpeedCase{"+++", 2, 2}, SpeedCase{"-", 0, 1},
                                         SpeedCase{"++-", 1, 1.5f}));

TEST_F(WavesTest, LosingAtTheHighestSpeedSetsTheTimeScaleBackToOne) {
    Start();
    level->TimeController()->NextTimeScaleLvl.Fire();
    level->TimeController()->NextTimeScaleLvl.Fire();
    ASSERT_FLOAT_EQ(Engine::Time::TimeScale(), 2);
    game->LoseConditionReached.Fire();
    EXPECT_EQ(level->TimeController()->TimeScaleLvl.Value(), 0);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1);
}

TEST_F(WavesTest, EachFinishedWavePaysOneGemOnTheRingAroundTheLevelOrigin) {
    core->waveDuration = 5;
    levels->LevelSpawnPosition = {20, 0, 20};
    enemies->Items = {Row(0, 0, 0, 0)};
    Start();
    const int gemsBefore = data->Gems.Value();
    Seconds(4.9f);  // the wave clock runs from the round start
    EXPECT_TRUE(Packs(CurrencyType::Gems).empty());
    std::vector<Core::CurrencyPack*> gems;
    for (int frame = 0; frame < 30 && gems.empty(); ++frame) {
        Frames(1);
        gems = Packs(CurrencyType::Gems);
    }
    ASSERT_EQ(gems.size(), 1u);
    EXPECT_NEAR(Engine::Time::GameTime() - roundStart, 5, 2.5 * kFrame);
    EXPECT_EQ(gems[0]->Count(), 1);
    const Engine::Vec3 p = gems[0]->GetTransform().Position();
    const float distance = Engine::Vec2::Distance({p.x, p.z}, {20, 20});
    EXPECT_GE(distance, 2 - 1e-4f);
    EXPECT_LE(distance, 4 + 1e-4f);
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    EXPECT_EQ(gems[0]->GetTransform().Parent(), &level->GetTransform());
    Seconds(10);  // both packs have flown and paid by the end of the next wave
    EXPECT_EQ(data->Gems.Value(), gemsBefore + 2);
}

TEST_F(WavesTest, AKilledBotsGemsAreSeparateOneGemPacksCloseToIt) {
    Start();
    const Engine::Vec3 at{3, 0, 4};
    struct Expect {
        BotUnitType type;
        int gems;
    };
    for (Expect e : {Expect{BotUnitType::Regular, 0}, Expect{BotUnitType::Fast, 2}, Expect{BotUnitType::Big, 4}, Expect{BotUnitType::Boss, 10},
                     Expect{BotUnitType::None, 0}}) {
        pool->DespawnAll();
        Logged().Clear();
        level->SpawnGemRewardByBotType(e.type, at);
        EXPECT_EQ(Logged().Count("<b>[LevelData]:</b> Spawn gems reward by bot type. " + Engine::EnumName(e.type) + ", " + std::to_string(e.gems)), 1);
        auto gems = Packs(CurrencyType::Gems);
        ASSERT_EQ(gems.size(), static_cast<std::size_t>(e.gems));
        for (auto* g : gems) {
            const Engine::Vec3 p = g->GetTransform().Position();
            const float d = Engine::Vec2::Distance({p.x, p.z}, {at.x, at.z});
            EXPECT_GE(d, 1 - 1e-4f);
            EXPECT_LE(d, 3 + 1e-4f);
            EXPECT_EQ(g->Count(), 1);
        }
    }
    try {
        level->SpawnGemRewardByBotType(static_cast<BotUnitType>(9), at);
        FAIL() << "no failure";
    } catch (const Engine::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "type");
    }
}

TEST_F(WavesTest, AMoneyPackLandsExactlyAboveItsSpawnPointWithItsCount) {
    Start();
    Engine::SceneObject* money = world->SpawnCurrency({7, 3, -2}, 7, CurrencyType::Money, false);
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->GetTransform().Position(), (Engine::Vec3{7, 0.5f, -2}));
    EXPECT_EQ(money->GetComponent<Core::CurrencyPack>()->Count(), 7);
    pool->Despawn(&money->GetTransform());
    EXPECT_EQ(money->GetComponent<Core::CurrencyPack>()->Count(), 0);
}

}  // namespace
