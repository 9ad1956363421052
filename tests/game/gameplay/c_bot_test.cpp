// Bots: the spawn ring, the death sequence per kind (delays, kill counting, drops, removal), the
// movement system's destinations and stops.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/components/c_bot.h"
#include "game/gameplay/components/c_bot_view.h"
#include "game/gameplay/components/c_find_target.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_nav_mesh_movement.h"
#include "game/gameplay/currency_pack.h"
#include "game/gameplay/es_nav_mesh_movement.h"
#include "game/gameplay/health_canvas.h"
#include "tests/game/gameplay/world_fixture.h"

namespace Tests::Game {
namespace {

using Components::CBot;

// The usual order in a test is Load, then Spawn, with AddMovementSystem in between when bots have
// to drive. The constructor changes the templates, so its additions are in place before any level
// or bot is made from them.
class BotTest : public WorldTest {
protected:
    BotTest() {
        enemies->Items = {Row(0, 0, 0, 0)};  // the waves spawn nothing; each test spawns its own bots
        // A floor the movement tests walk on (the level's spawn point is at (0, 0, 10), the tower at 0).
        level = AddLevelTemplate("Level");
        auto floor = Engine::SceneObject::CreateDetached("Floor");
        floor->GetTransform().SetLocalPosition({0, -0.5f, 0});
        // 60 by 60 reaches 30 units each way from the middle. That holds the whole spawn ring, up
        // to z = 18, and the points fast bots drive to, 10 units past the tower.
        floor->AddComponent<Engine::NavMeshSource>()->SetSize({60, 1, 60});
        Engine::World::AdoptChild(level->GetSceneObject(), std::move(floor));
        // Every bot gets an agent, and a health canvas with a bar and a damage-number template.
        for (Engine::SceneObject* bot : {core->regularBotPrefab.Get(), core->fastBotPrefab.Get(), core->bigBotPrefab.Get(), core->bossBotPrefab.Get()}) {
            bot->AddComponent<Engine::NavAgent>();
            auto canvas = Engine::SceneObject::CreateDetached("HealthCanvas");
            canvas->AddComponent<Engine::RectTransform>();
            canvas->AddComponent<Engine::Canvas>()->SetRenderMode(Engine::CanvasRenderMode::WorldSpace);
            auto* hc = canvas->AddComponent<Core::HealthCanvas>();
            auto bar = Engine::SceneObject::CreateDetached("HpBar");
            bar->AddComponent<Engine::RectTransform>();
            auto* fill = bar->AddComponent<Engine::Image>();
            // The raw pointer must be taken before bar is moved into the canvas below; after the
            // move bar is empty and get() would return null.
            SetFieldRef(*hc, "_hpBar", bar.get());
            SetFieldRef(*hc, "_fillImg", fill);
            Engine::World::AdoptChild(*canvas, std::move(bar));
            // The canvas goes in last, with its bar already attached, because canvas is empty
            // after this move.
            Engine::World::AdoptChild(*bot, std::move(canvas));
        }
        // Belongs to no parent, so the fixture itself keeps it alive for as long as the core
        // configuration points at its transform.
        number = Engine::SceneObject::CreateDetached("DamageNumber");
        number->AddComponent<Engine::RectTransform>();
        number->AddComponent<Engine::TextLabel>();
        core->takenDmgTxtPrefab = &number->GetTransform();
        core->takenDmgHpTxtOffset = {0, 60};
    }

    /// The level loaded, and with `round` a round started on it (bots only move during a round).
    Core::LevelData* Load(bool round = false) {
        // The managers must be in place before a level is loaded or a round started.
        PlaceManagers();
        Core::LevelData* l = round ? StartRound() : LoadLevel();
        // Spawn uses this pointer, which is null until Load has run.
        spawner = l->BotSpawner();
        return l;
    }
    // Init applies the wave row's stats, so a test that wants other health or coins sets them
    // after this call.
    CBot* Spawn(BotUnitType type) {
        CBot* bot = spawner->Spawn(type);
        bot->Init(type, Row(0, 0, 0, 0));
        return bot;
    }
    // Searches below the current level, so a pack counts while it is in that level's hierarchy.
    int ActivePacks(CurrencyType type) const {
        int n = 0;
        for (auto* p : world->CurrentLevel.Value()->GetSceneObject().GetComponentsInChildren<Core::CurrencyPack>())
            if (p->Type() == type) ++n;
        return n;
    }
    // Counts every text label under the bot. The canvas built in the constructor holds an image
    // and no label, so the labels found are the damage numbers.
    int DamageNumbers(CBot* bot) const {
        return static_cast<int>(bot->GetSceneObject().GetComponentsInChildren<Engine::TextLabel>().size());
    }
    /// The movement system, as the start sequence would create it.
    void AddMovementSystem() {
        // Two frames are stepped so that the system is up before the test relies on it.
        World().CreateObject("Systems")->AddComponent<Systems::ESNavMeshMovement>();
        Frames(2);
    }

    // The template, not the loaded level: changes made here before Load show up in the level that
    // Load returns.
    Core::LevelData* level = nullptr;
    Core::BotSpawner* spawner = nullptr;
    std::unique_ptr<Engine::SceneObject> number;
};

TEST_F(BotTest, BotsAppearOnTheSpawnRingAtTheSpawnPointsHeightAndAreNumbered) {
    // Set on the template before loading. The offset and the height of 1.5 keep the later checks
    // from passing by chance for a ring around the origin at height zero.
    level->GetComponent<Core::BotSpawner>()->SpawnPoint()->SetLocalPosition({3, 1.5f, 10});
    Core::LevelData* l = Load();
    const Engine::Vec3 centre = l->BotSpawner()->SpawnPoint()->Position();
    for (int i = 1; i <= 40; ++i) {
        CBot* bot = Spawn(BotUnitType::Regular);
        const Engine::Vec3 p = bot->GetTransform().Position();
        // Distance on the ground plane; height has its own check. The ring runs from 6 to 8 units,
        // with a small margin for float rounding.
        const float ring = Engine::Vec2::Distance({p.x, p.z}, {centre.x, centre.z});
        EXPECT_GE(ring, 6 - 1e-4f);
        EXPECT_LE(ring, 8 + 1e-4f);
        EXPECT_FLOAT_EQ(p.y, centre.y);
        const std::string& name = bot->GetSceneObject().Name();
        // Takes the text from the last space onward, space included, so a name ending in " 7" must
        // belong to the seventh bot. Numbering starts at 1.
        EXPECT_EQ(name.substr(name.rfind(' ')), " " + std::to_string(i));
    }
    EXPECT_EQ(spawner->SpawnedBots().size(), 40u);
}

// One row per kind. Each health is below 50, so the single hit of 50 in the test kills.
struct DeathCase {
    BotUnitType type;
    float health;
    float rewardAt;  // seconds after the killing hit
    // The number of gem packs expected in the level, while money comes as one pack for each kind.
    int gems;
};

class BotDeathTest : public BotTest, public ::testing::WithParamInterface<DeathCase> {};

// Follows the time after the hit. For a regular bot the reward is due at 1.4 s: nothing at 1.37 s,
// kill and drops at 1.42 s, the bot still there, and the bot gone at 1.52 s, past its 1.5 s delay.
TEST_P(BotDeathTest, AKillIsCountedAndDroppedOnceJustBeforeTheBotIsRemoved) {
    const DeathCase c = GetParam();
    Core::LevelData* l = Load();
    CBot* bot = Spawn(c.type);
    bot->Health()->MaxHp = c.health;
    bot->Health()->CurrentHp = c.health;
    // Set after Spawn, because Init inside it fills the coins from the row.
    bot->CoinDrop = 7;
    int dies = 0;
    bot->Die.Subscribe([&] { ++dies; });
    // The handle turns false once the bot is destroyed, which a raw pointer can't show. After that
    // point the test no longer touches bot.
    Engine::Handle<CBot> handle = bot;
    Frames(1);

    // Handled within the call: the death, the damage number and the removal from the spawner's
    // list are checked without stepping a frame.
    bot->Health()->TakeDamage.Fire(50);
    EXPECT_EQ(dies, 1);
    EXPECT_EQ(DamageNumbers(bot), 1);
    EXPECT_FALSE(bot->View()->Canvas()->HpBar()->ActiveSelf());  // a killing hit shows no bar
    // The bot leaves the list at once, although its object stays in the scene until the death
    // delay is over.
    EXPECT_TRUE(spawner->SpawnedBots().empty());
    bot->Health()->TakeDamage.Fire(50);  // hits on a dead bot kill nothing more
    EXPECT_EQ(dies, 1);

    Seconds(c.rewardAt - 0.03f);
    EXPECT_EQ(l->KillCounter.Value(), 0);
    EXPECT_EQ(ActivePacks(CurrencyType::Money), 0);
    Seconds(0.05f);
    EXPECT_EQ(l->KillCounter.Value(), 1);
    // A single pack, even with a coin drop of 7: the amount is carried by the pack and not by the
    // number of packs.
    ASSERT_EQ(ActivePacks(CurrencyType::Money), 1);
    EXPECT_EQ(ActivePacks(CurrencyType::Gems), c.gems);
    EXPECT_TRUE(handle);
    Seconds(0.1f);  // past the death delay (the reward time + 0.1 s)
    EXPECT_FALSE(handle);
    // Time for a second reward to show up if the sequence ran twice because of the second hit.
    Seconds(2);
    EXPECT_EQ(l->KillCounter.Value(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BotDeathTest,
                         ::testing::Values(DeathCase{BotUnitType::Regular, 40, 1.4f, 0}, DeathCase{BotUnitType::Fast, 30, 1.9f, 2},
                                           DeathCase{BotUnitType::Big, 40, 1.9f, 4}, DeathCase{BotUnitType::Boss, 40, 1.9f, 10}),
                         [](const auto& info) { return Engine::EnumName(info.param.type); });

// Follows the coins from the wave row through the drop to the balance: the pack is collected
// without any input from the test.
TEST_F(BotTest, AMoneyDropCarriesTheBotsCoinDropIntoTheBalance) {
    Load();
    CBot* bot = spawner->Spawn(BotUnitType::Regular);
    bot->Init(BotUnitType::Regular, Row(0, 0, 0, 0));  // 40 health, 5 coins
    const int money = data->Money.Value();
    Frames(1);
    bot->Health()->TakeDamage.Fire(50);
    // Covers the 1.4 s until a regular bot's reward and leaves the rest for the pack to reach the
    // balance.
    Seconds(3);
    EXPECT_EQ(data->Money.Value(), money + 5);
}

// The counterpart to the killing hit: 100 - 30 leaves 70, so the bar appears next to the number.
TEST_F(BotTest, ASurvivedHitShowsTheNumberAndTheBar) {
    Load();
    CBot* bot = Spawn(BotUnitType::Big);
    bot->Health()->MaxHp = 100;
    bot->Health()->CurrentHp = 100;
    Frames(2);
    bot->Health()->TakeDamage.Fire(30);
    EXPECT_FLOAT_EQ(bot->Health()->CurrentHp.Value(), 70);
    EXPECT_EQ(DamageNumbers(bot), 1);
    EXPECT_TRUE(bot->View()->Canvas()->HpBar()->ActiveSelf());
}

TEST_F(BotTest, UndefinedKindsAreRejected) {
    Load();
    CBot* bot = Spawn(BotUnitType::Regular);
    EXPECT_THROW(bot->Init(static_cast<BotUnitType>(7), Row(0, 0, 0, 0)), Engine::ArgumentOutOfRangeError);
    // Written straight into the field because Init refuses such a value; this shows that DieFx
    // checks the stored kind itself.
    bot->Type = static_cast<BotUnitType>(-4);
    EXPECT_THROW(bot->DieFx(), Engine::ArgumentOutOfRangeError);
}

// ------------------------------------------------------------------ movement

TEST_F(BotTest, BotsDriveToTheTowerAndFastBotsTenUnitsBeyondIt) {
    Core::LevelData* l = Load(true);
    AddMovementSystem();
    Engine::Transform* tower = l->GetTransform().Find("Tower");
    ASSERT_NE(tower, nullptr);
    // No targeting system runs in this fixture, so the tests fill in the target finder by hand.
    auto aim = [&](CBot* bot) {
        bot->FindTarget()->Target = Engine::Handle<Engine::Transform>(tower);
        bot->FindTarget()->Initialized = true;
        return bot;
    };
    CBot* regular = aim(Spawn(BotUnitType::Regular));
    CBot* fast = aim(Spawn(BotUnitType::Fast));
    // Read before the bot moves, since its drive-past point depends on where it started.
    const Engine::Vec3 fastStart = fast->GetTransform().Position();
    Frames(1);  // matched at the end of this frame
    // Being matched doesn't set a destination yet; it follows within the next 0.12 s.
    EXPECT_FALSE(fast->Movement()->Agent()->HasDestination());
    Seconds(0.12f);
    ASSERT_TRUE(regular->Movement()->Agent()->HasDestination());
    ASSERT_TRUE(fast->Movement()->Agent()->HasDestination());
    EXPECT_LT(Engine::Vec3::Distance(regular->Movement()->Agent()->Destination(), tower->Position()), 0.3f);
    // The point lies 10 units past the tower on the line from the start: with the tower at the
    // origin, a bot starting at (0, 0, 16) heads for (0, 0, -10).
    const Engine::Vec3 expected = tower->Position() + (tower->Position() - fastStart).Normalized() * 10;
    EXPECT_LT(Engine::Vec3::Distance(fast->Movement()->Agent()->Destination(), expected), 0.3f);
    // Each bot was turned to face the tower when it was matched.
    const Engine::Vec3 facing = fast->GetTransform().Forward();
    const Engine::Vec3 toTower = (tower->Position() - fastStart).Normalized();
    // The dot product of two directions on the ground is the cosine of the angle between them, so
    // above 0.95 means within about 18 degrees.
    EXPECT_GT(facing.x * toTower.x + facing.z * toTower.z, 0.95f);

    Seconds(1);
    EXPECT_TRUE(regular->IsMoving.Value());
    EXPECT_TRUE(fast->IsMoving.Value());
    // In range: the regular bot stands to shoot; the fast one drives on.
    regular->FindTarget()->TargetIsVisible = true;
    fast->FindTarget()->TargetIsVisible = true;
    Frames(1);
    // Stopping the agent takes one frame, while IsMoving is checked a second later, once the bot
    // has come to rest.
    EXPECT_TRUE(regular->Movement()->Agent()->IsStopped());
    EXPECT_FALSE(fast->Movement()->Agent()->IsStopped());
    Seconds(1);
    EXPECT_FALSE(regular->IsMoving.Value());
    EXPECT_TRUE(fast->IsMoving.Value());
}

TEST_F(BotTest, AFastBotAtItsDrivePastPointTurnsForAnotherPass) {
    Core::LevelData* l = Load(true);
    AddMovementSystem();
    Engine::Transform* tower = l->GetTransform().Find("Tower");
    CBot* fast = Spawn(BotUnitType::Fast);
    fast->FindTarget()->Target = Engine::Handle<Engine::Transform>(tower);
    const Engine::Vec3 start = fast->GetTransform().Position();
    // Tells which side of the tower a point is on: positive towards the start, negative beyond.
    // For a start at (0, 0, 16), (0, 0, -10) gives -160 and (0, 0, 5) gives 80.
    const auto side = [&](const Engine::Vec3& p) { return Engine::Vec3::Dot(p - tower->Position(), start - tower->Position()); };
    Seconds(0.12f);
    Engine::NavAgent* agent = fast->Movement()->Agent();
    const Engine::Vec3 first = agent->Destination();
    ASSERT_LT(side(first), 0);  // beyond the tower
    // 20 m at 6 m/s, then the way back starts.
    bool arrived = false, turned = false;
    // The ring lies 2 to 18 units from the tower, so the first leg is 12 to 28 units, under 5 s at
    // 6 m/s. Eight seconds leave room to spare.
    for (int frame = 0; frame < 60 * 8 && !turned; ++frame) {
        Frames(1);
        // Latched with |= because the bot leaves the point again. It is measured against the first
        // destination, so it still works when the new one is set in the same frame.
        arrived |= Engine::Vec3::Distance(fast->GetTransform().Position(), first) < 0.3f;
        turned = side(agent->Destination()) > 0;
    }
    ASSERT_TRUE(arrived);
    ASSERT_TRUE(turned) << "it waited at its drive-past point";
    const Engine::Vec3 here = fast->GetTransform().Position();
    // The second pass is aimed from where the bot turned, not from where it was spawned.
    const Engine::Vec3 expected = tower->Position() + (tower->Position() - here).Normalized() * 10;
    EXPECT_LT(Engine::Vec3::Distance(agent->Destination(), expected), 0.3f);
    EXPECT_FALSE(agent->IsStopped());
    // The way back is about 20 units, a little over 3 s. Even if the bot then turns once more, it
    // has covered only some 4 units by now and is still on the start side.
    Seconds(4);
    EXPECT_GT(side(fast->GetTransform().Position()), 0) << "it did not drive back past the tower";
    EXPECT_TRUE(fast->IsMoving.Value());
}

TEST_F(BotTest, TheAgentTravelsAtTheWavesSpeed) {
    Load();
    CBot* bot = Spawn(BotUnitType::Fast);  // 6 m/s in the test row
    EXPECT_FLOAT_EQ(bot->Movement()->Agent()->Speed(), 6);
    // Zero is not passed on to the agent, so its speed must still be 6.
    bot->Movement()->CurrentSpeed = 0;  // no speed: the agent keeps the last one
    EXPECT_FLOAT_EQ(bot->Movement()->Agent()->Speed(), 6);
}

TEST_F(BotTest, EveryMovingBotStopsWhenTheRoundEnds) {
    Core::LevelData* l = Load(true);
    AddMovementSystem();
    Engine::Transform* tower = l->GetTransform().Find("Tower");
    std::vector<CBot*> bots;
    // Covers all four kinds, including the fast one, which doesn't stop for a target in range.
    for (BotUnitType type : {BotUnitType::Regular, BotUnitType::Fast, BotUnitType::Big, BotUnitType::Boss}) {
        CBot* bot = Spawn(type);
        bot->FindTarget()->Target = Engine::Handle<Engine::Transform>(tower);
        bots.push_back(bot);
    }
    Seconds(1);
    // Without this, a bot that had never set off would pass the check for having stopped.
    for (CBot* bot : bots) ASSERT_TRUE(bot->IsMoving.Value()) << bot->GetSceneObject().Name();
    // Fired directly, so the end of the round is tested without having to destroy the tower.
    game->LoseConditionReached.Fire();
    Frames(1);
    for (CBot* bot : bots) EXPECT_TRUE(bot->Movement()->Agent()->IsStopped()) << bot->GetSceneObject().Name();
}

TEST_F(BotTest, ABotWhoseTargetIsGoneStops) {
    Core::LevelData* l = Load(true);
    AddMovementSystem();
    Engine::Transform* tower = l->GetTransform().Find("Tower");
    CBot* bot = Spawn(BotUnitType::Regular);
    bot->FindTarget()->Target = Engine::Handle<Engine::Transform>(tower);
    Seconds(0.5f);
    ASSERT_FALSE(bot->Movement()->Agent()->IsStopped());
    // The bot keeps a handle and not a raw pointer, so the movement system can notice that the
    // target is gone. Two frames cover the removal and the reaction.
    World().Destroy(&tower->GetSceneObject());
    Frames(2);
    EXPECT_TRUE(bot->Movement()->Agent()->IsStopped());
}

}  // namespace
}  // namespace Tests::Game
