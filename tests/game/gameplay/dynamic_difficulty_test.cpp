// The dynamic-difficulty manager in the managed scene of the world tests: the streak counters over
// sequences of finished rounds, the missing configuration, a real round end, and the edit-time
// correction of its configuration.
#include <gtest/gtest.h>

#include "engine/assets/content_validators.h"
#include "framework/managers/managers.h"
#include "game/gameplay/dynamic_difficulty.h"
#include "tests/game/gameplay/world_fixture.h"

namespace {

using namespace Oskerra::Quorrin;
using Trevalo::Core::ManagersCore::Managers;

class DynamicDifficultyTest : public Tests::Game::WorldTest {
protected:
    // The object is inactive while the component is added and its field is set, so the manager
    // first becomes active with its configuration in place. The frame at the end lets it start
    // before a test uses it. The pointer is returned without a configuration too, although the
    // manager cannot be resolved then.
    AppManagers::MDynamicDifficulty* Place(bool withConfig = true) {
        PlaceManagers();
        Engine::SceneObject* o = World().CreateObject("MDynamicDifficulty");
        o->SetActive(false);
        auto* m = o->AddComponent<AppManagers::MDynamicDifficulty>();
        if (withConfig) Tests::Game::SetFieldRef(*m, "_difConfig", difficulty.get());
        o->SetActive(true);
        Frames(1);
        return m;
    }
    // The fixture keeps ownership and the manager gets a plain pointer to this object, so a test
    // can change the thresholds after Place().
    std::unique_ptr<Configs::DynamicDifficultyConfig> difficulty = std::make_unique<Configs::DynamicDifficultyConfig>();
};

// Each row: the configuration, the outcomes (W/L) of successive rounds, and the three counters after
// each of them as "rounds/wins/loses".
TEST_F(DynamicDifficultyTest, TheCountersFollowEveryFinishedRound) {
    const struct {
        // Reaching a threshold sets that counter back to 0, and the opposite outcome breaks a run.
        // In the last row, L gives 1 loss, the second L reaches 2 and resets it, W gives 1 win,
        // and the final L clears the win and starts again at 1 loss.
        int startAfter, winsToIncrease, losesToDecrease;
        std::string outcomes;
        std::vector<std::string> counters;
    } cases[] = {
        // Warm-up: the first two rounds only count as played.
        {2, 1, 1, "WLW", {"1/0/0", "2/0/0", "3/0/0"}},
        {2, 3, 3, "WLWW", {"1/0/0", "2/0/0", "3/1/0", "4/2/0"}},
        // Both thresholds at 1: every counted round completes a run.
        {0, 1, 1, "WLLW", {"1/0/0", "2/0/0", "3/0/0", "4/0/0"}},
        // Three wins complete an increase; a loss breaks the win run.
        {0, 3, 3, "WWW", {"1/1/0", "2/2/0", "3/0/0"}},
        {0, 3, 3, "WWL", {"1/1/0", "2/2/0", "3/0/1"}},
        {0, 3, 2, "LLWL", {"1/0/1", "2/0/0", "3/1/0", "4/0/1"}},
    };
    AppManagers::MDynamicDifficulty* m = Place();
    ASSERT_EQ(Managers::Resolve<AppManagers::MDynamicDifficulty>(), m);
    for (const auto& c : cases) {
        // One manager serves all rows, so these values must take effect on a manager that is
        // already running.
        difficulty->MatchesCoundStartAfter = c.startAfter;
        difficulty->WinsInARowToIncreaseDifficulty = c.winsToIncrease;
        difficulty->LosesInARowToDecreaseDifficulty = c.losesToDecrease;
        // Without this reset a row would start from the previous one's totals: the first leaves
        // three rounds played, which would already be past the second row's warm-up of two.
        data->RoundsPlayed = 0;
        data->WinsInARow = 0;
        data->LosesInARow = 0;
        for (std::size_t i = 0; i < c.outcomes.size(); ++i) {
            game->OnRoundFinished.Fire(c.outcomes[i] == 'W');
            // Read straight after Fire() with no frame in between, so the counters must be updated
            // within the event itself.
            const std::string got = std::to_string(data->RoundsPlayed.Value()) + "/" + std::to_string(data->WinsInARow.Value()) + "/" +
                                    std::to_string(data->LosesInARow.Value());
            EXPECT_EQ(got, c.counters[i]) << c.outcomes << " after round " << i + 1;
        }
    }
}

TEST_F(DynamicDifficultyTest, ARoundEndedWithSpaceIsCountedAfterTheEndPauseAndTheCountersAreStored) {
    // With a threshold of 1 the single win would complete a run and read 0 again; 2 keeps it
    // visible as 1. The warm-up count stays at its default, which has to let the first round
    // count.
    difficulty->WinsInARowToIncreaseDifficulty = 2;
    Place();
    AddLevelTemplate("Arena");
    StartRound();
    Press(Engine::Key::Space);
    // The key press alone counts nothing; the round is counted later, within the 0.6 seconds
    // stepped next.
    EXPECT_EQ(data->RoundsPlayed.Value(), 0);
    Seconds(0.6f);
    EXPECT_EQ(data->RoundsPlayed.Value(), 1);
    EXPECT_EQ(data->WinsInARow.Value(), 1);
    // Reading the store directly shows that the counters were written out and not just changed in
    // memory.
    EXPECT_EQ(Engine::KeyValueStore::Current().GetInt("RoundsPlayed"), 1);
    EXPECT_EQ(Engine::KeyValueStore::Current().GetInt("WinsInARow"), 1);
}

TEST_F(DynamicDifficultyTest, WithoutConfigurationTheErrorIsLoggedAndNothingIsCounted) {
    Place(/*withConfig=*/false);
    EXPECT_EQ(Logged().Count("[DynamicDifficultyManager]: Difficulty config is not stated"), 1);
    EXPECT_EQ(Managers::Resolve<AppManagers::MDynamicDifficulty>(), nullptr);
    // RoundsPlayed rises even during warm-up, so its staying at 0 shows that the event did not
    // reach any counting.
    game->OnRoundFinished.Fire(true);
    EXPECT_EQ(data->RoundsPlayed.Value(), 0);
}

TEST(DynamicDifficultyConfigTest, TheEditTimeCorrectionRaisesCountsAndTruncatesTheRange) {
    // The warm-up count is raised to at least 0 and both run lengths to at least 1. The range is
    // cut towards zero, so -2.7 becomes -2 and not -3, and 0.5 and -0.5 both become 0. The middle
    // row is already valid and must come back unchanged.
    const struct {
        int startAfter, wins, loses;
        Engine::Vec2 range;
        int startAfterAfter, winsAfter, losesAfter;
        Engine::Vec2 rangeAfter;
        bool changed;
    } cases[] = {
        {-3, 0, 0, {-2.7f, 4.9f}, 0, 1, 1, {-2, 4}, true},
        {2, 3, 5, {-20, 20}, 2, 3, 5, {-20, 20}, false},
        {0, -4, 1, {0.5f, -0.5f}, 0, 1, 1, {0, 0}, true},
    };
    for (const auto& c : cases) {
        auto fill = [&](Configs::DynamicDifficultyConfig& config) {
            config.MatchesCoundStartAfter = c.startAfter;
            config.WinsInARowToIncreaseDifficulty = c.wins;
            config.LosesInARowToDecreaseDifficulty = c.loses;
            config.MinMaxDifficulties = c.range;
        };
        // Validate() changes the object it is called on, so the direct call and the content check
        // each get a freshly filled one.
        Configs::DynamicDifficultyConfig direct;
        fill(direct);
        EXPECT_EQ(direct.Validate(), c.changed);
        // The registered content check applies the same correction.
        Configs::DynamicDifficultyConfig config;
        fill(config);
        Engine::ValidationContext context("configs/DynamicDifficultyConfig.json");
        // Asserted first, so that a missing registration is told apart from a wrong correction.
        ASSERT_TRUE(Engine::ContentValidators::Applies(config));
        Engine::ContentValidators::Run(config, context);
        EXPECT_EQ(config.MatchesCoundStartAfter, c.startAfterAfter);
        EXPECT_EQ(config.WinsInARowToIncreaseDifficulty, c.winsAfter);
        EXPECT_EQ(config.LosesInARowToDecreaseDifficulty, c.losesAfter);
        EXPECT_EQ(config.MinMaxDifficulties.x, c.rangeAfter.x);
        EXPECT_EQ(config.MinMaxDifficulties.y, c.rangeAfter.y);
        EXPECT_FALSE(config.Validate()) << "a corrected configuration needs no further correction";
    }
}

}  // namespace
