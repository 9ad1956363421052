// The state hash on a real round: each part follows its own piece of the state, a move smaller than
// the quantum leaves it alone, and it is defined before anything has booted.
#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "game/app/state_hash.h"
#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/components/c_bot.h"
#include "game/gameplay/level_data.h"
#include "tests/scenarios/boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;

class StateHashTest : public Scenarios::BootTest {
protected:
    /// A returning player's round, run until bots are on the field.
    Components::CBot* RoundWithBots() {
        Store().SetInt("TutorialCompleted", 1);
        Store().SetInt("TutorialMenuCompleted", 1);
        EXPECT_TRUE(Boot());
        EXPECT_TRUE(StepUntil([this] { return Game() && !Game()->RoundIsActive && CurrentWindowName() == "UIWMain"; }));
        Game()->LaunchRound();
        Components::CBot* bot = nullptr;
        EXPECT_TRUE(StepUntil([&] {
            Core::LevelData* level = WorldManager()->CurrentLevel.Value().Get();
            auto bots = level && level->BotSpawner() ? level->BotSpawner()->SpawnedBots() : std::vector<Components::CBot*>{};
            bot = bots.empty() ? nullptr : bots.front();
            return bot != nullptr;
        }, 20));
        return bot;
    }
};

TEST_F(StateHashTest, EachPartFollowsItsOwnPieceOfTheStateAndIgnoresLessThanAQuantum) {
    Components::CBot* bot = RoundWithBots();
    ASSERT_NE(bot, nullptr);
    const AppCore::StateHash before = AppCore::ComputeStateHash();
    EXPECT_EQ(AppCore::ComputeStateHash().Text(), before.Text()) << "reading the hash changes nothing";

    Engine::Transform& t = bot->GetTransform();
    const Engine::Vec3 at = t.Position();
    t.SetPosition({at.x + 0.0001f, at.y, at.z});  // a tenth of the millimetre quantum
    EXPECT_EQ(AppCore::ComputeStateHash().bots, before.bots);
    t.SetPosition({at.x + 0.01f, at.y, at.z});
    const AppCore::StateHash moved = AppCore::ComputeStateHash();
    EXPECT_NE(moved.bots, before.bots);
    EXPECT_NE(moved.total, before.total);
    EXPECT_EQ(moved.economy, before.economy);
    EXPECT_EQ(moved.tower, before.tower);
    t.SetPosition(at);
    EXPECT_EQ(AppCore::ComputeStateHash().Text(), before.Text());

    Data()->Money = Data()->Money.Value() + 1;
    const AppCore::StateHash paid = AppCore::ComputeStateHash();
    EXPECT_NE(paid.economy, before.economy);
    EXPECT_EQ(paid.bots, before.bots);
    EXPECT_EQ(paid.waves, before.waves);
}

TEST_F(StateHashTest, BeforeTheGameHasAnyStateTheHashIsStillDefined) {
    const AppCore::StateHash s = AppCore::ComputeStateHash();  // nothing booted: no managers, no level
    EXPECT_TRUE(std::regex_match(s.Text(), std::regex("[0-9a-f]{16} clock=[0-9a-f]{16} economy=[0-9a-f]{16} waves=[0-9a-f]{16} "
                                                       "tower=[0-9a-f]{16} bots=[0-9a-f]{16} bullets=[0-9a-f]{16}")))
        << s.Text();
    EXPECT_EQ(s.economy, s.tower);  // both hash two "missing" markers
    EXPECT_EQ(s.waves, s.bots);     // both hash one
}

}  // namespace
