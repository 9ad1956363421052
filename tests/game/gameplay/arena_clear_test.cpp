// Clearing an arena: the level list's wave count for the level played ends the round as a win once
// the wave counter passes it (after the break that follows the last wave), through the round's own
// win path; 0 or no entry leaves the round endless.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/time.h"
#include "game/gameplay/wave_controller.h"
#include "tests/game/gameplay/world_fixture.h"

namespace {

using namespace Tests::Game;

class ArenaClearTest : public WorldTest {
protected:
    void SetUp() override {
        AddLevelTemplate("Arena1");
        AddLevelTemplate("Arena2");
        // Short waves of no bots, so the tower never falls and only the clock decides.
        core->waveDuration = 2;
        core->timeBetweenWave = 1;
        enemies->Items = {Row(0, 0, 0, 0)};
    }
};

TEST_F(ArenaClearTest, TheWaveCountOfTheLevelPlayedWinsTheRoundWhenTheCounterPassesIt) {
    struct Case {
        const char* name;
        std::vector<int> wavesToClear;
        int level;
        std::optional<double> winAt;  ///< game seconds after the round start; none: never
    };
    // Waves start at 0, 3, 6, ... (2 s each, 1 s between): the counter passes 3 when the fourth
    // starts, at 9 s.
    const Case cases[] = {
        {"three waves", {3, 0}, 0, 9.0},
        {"the second entry for the second level", {0, 2}, 1, 6.0},
        {"zero never clears", {0, 2}, 0, std::nullopt},
        {"no entry never clears", {3}, 1, std::nullopt},
        {"the list looped past its end", {0, 2}, 3, 6.0},  // LoopAll: level 3 plays the second entry
    };
    levels->WhenAllLevelsCompletedChoose = Configs::LevelsConfig::OnAllCompletedChoose::LoopAll;
    PlaceManagers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        levels->WavesToClear = c.wavesToClear;
        data->Level = c.level;
        std::vector<bool> finished;
        Engine::Disposable watch = game->OnRoundFinished.Subscribe([&](bool victory) { finished.push_back(victory); });
        Core::LevelData* level = StartRound();
        const double start = Engine::Time::GameTime();
        const double until = c.winAt ? *c.winAt : 40.0;
        while (game->RoundIsActive && Engine::Time::GameTime() - start < until + 0.5) Frames(1);
        if (!c.winAt) {
            EXPECT_TRUE(game->RoundIsActive);
            EXPECT_GE(level->WaveController()->CurrentWave.Value(), 12);
            game->LoseConditionReached.Fire();
            Seconds(1);
            EXPECT_EQ(finished, std::vector<bool>{false});
            EXPECT_EQ(data->Level.Value(), c.level);
            watch.Dispose();
            continue;
        }
        EXPECT_FALSE(game->RoundIsActive);
        // Each wave ends on the frame after its timer ran out, so a frame a wave comes on top.
        EXPECT_NEAR(Engine::Time::GameTime() - start, *c.winAt, 0.1);
        EXPECT_EQ(level->WaveController()->CurrentWave.Value(), c.wavesToClear[static_cast<std::size_t>(world->CurrentLevelEntry())]);
        Seconds(1);
        // The described win: the result after the half-second pause, then the next level.
        EXPECT_EQ(finished, std::vector<bool>{true});
        EXPECT_EQ(data->Level.Value(), c.level + 1);
        watch.Dispose();
    }
}

}  // namespace
