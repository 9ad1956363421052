// The round lifecycle: launching (with and without the level behind the menu), the Space and Return
// conditions, the end sequence (vibration, 0.5 s of game time, the result announced before the level
// index is raised, the round-end window), a round ended only once, and the announcement and save of
// its stop.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/storage/key_value_store.h"
#include "framework/managers/managers.h"
#include "game/config/app_parameters.h"
#include "game/screens/uiw_gameplay.h"
#include "game/screens/uiw_round_end.h"
#include "tests/game/gameplay/world_fixture.h"

namespace {

using namespace Tests::Game;
// Starts rounds, ends them in different ways and checks the flags, events, windows, level index
// and saved values that follow. The shared fixture listens to OnRoundFinished and keeps what was
// true at that moment, which the tests compare with the state after the sequence is over. The
// vibration is observed through the log: with no vibration manager initialized, a request for it
// leaves this message, so the message's count tells whether and when the vibration was asked for.
constexpr const char* kNoVibrationManager = "[MVibration]: Action failed. Vibration Manager is not initialized yet.";

class RoundTest : public WorldTest {
protected:
    void SetUp() override {
        AddLevelTemplate("Arena1");
        PlaceManagers();
        finished = game->OnRoundFinished.Subscribe([this](bool victory) {
            results.push_back(victory);
            // Read inside the handler because a win raises the index afterwards; a later read
            // would give 5 instead of 4.
            levelWhenFinished = data->Level.Value();
            finishedAt = Engine::Time::GameTime();
        });
    }
    // The tests pass the result to dynamic_cast, which yields null both for no window and for a
    // window of another type, so one null check covers the two.
    Trevalo::Core::UI::UIWindow* CurrentWindow() { return ui->CurrentWindow().Value().Get(); }

    Engine::Disposable finished;
    std::vector<bool> results;
    int levelWhenFinished = -1;
    double finishedAt = 0;
};

TEST_F(RoundTest, LaunchingFadesLoadsTheLevelOpensTheGameplayWindowAndStartsTheRound) {
    int started = 0;
    // Starts as true so that the later check for false can pass only if the handler ran.
    bool activeWhenStarted = true;
    auto sub = game->OnRoundStarted.Subscribe([&] {
        ++started;
        activeWhenStarted = game->RoundIsActive;
    });
    // Begins in the idle view, so that the gameplay view checked below has to come from the
    // launch.
    world->PlayerIdleView(true);
    Engine::Task<> launch = game->LaunchRound();
    Frames(1);
    EXPECT_FALSE(launch.IsCompleted());  // the screen is fading to black
    // The level is not created until the fade is over.
    EXPECT_FALSE(Engine::IsAlive(world->CurrentLevel.Value()));
    Seconds(0.6f);
    ASSERT_TRUE(launch.IsCompleted());
    EXPECT_TRUE(launch.IsSucceeded());
    EXPECT_TRUE(Engine::IsAlive(world->CurrentLevel.Value()));
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(activeWhenStarted);
    EXPECT_TRUE(game->RoundIsActive);
    EXPECT_FALSE(world->LevelLoaded.Value());
    EXPECT_TRUE(mainCamera->GetSceneObject().ActiveSelf());  // gameplay view
    EXPECT_FALSE(idleView->ActiveSelf());
    EXPECT_NE(dynamic_cast<UI::UIWGameplay*>(CurrentWindow()), nullptr);
}

TEST_F(RoundTest, WithTheLevelBehindTheMenuLaunchingNeitherFadesNorReloads) {
    Core::LevelData* standing = LoadLevel();
    int reloads = 0;
    auto sub = world->LevelReloading.Subscribe([&] { ++reloads; });
    AppCore::AppParameters::LoadLevelInMenu = true;
    Engine::Task<> launch = game->LaunchRound();
    // Checked without running a frame: the launch has to finish within the call.
    EXPECT_TRUE(launch.IsCompleted());  // nothing to wait for
    EXPECT_TRUE(game->RoundIsActive);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(world->CurrentLevel.Value().Get(), standing);
}

struct EndCase {
    const char* name;
    /// Ends the round: presses a key (one frame) or fires conditions directly.
    std::function<void(AppManagers::MGame&, const std::function<void(Engine::Key)>& press)> act;
    bool victory;
};

class RoundEndTest : public RoundTest, public testing::WithParamInterface<EndCase> {};

TEST_P(RoundEndTest, EndsOnceWithVibrationHalfASecondPauseResultThenLevelAndWindow) {
    const EndCase c = GetParam();
    StartRound();
    data->Level = 4;
    // Forgets what the launch logged, so the counts below belong to the ending.
    Logged().Clear();
    const double endedAt = Engine::Time::GameTime();
    c.act(*game, [this](Engine::Key k) { Press(k); });

    EXPECT_FALSE(game->RoundIsActive);
    EXPECT_EQ(Logged().Count(kNoVibrationManager), 1);  // the haptic feedback comes before the pause
    EXPECT_TRUE(results.empty());
    // 0.4 s and then 0.6 s after the end lie on either side of the 0.5 s pause.
    Seconds(0.4f);
    EXPECT_TRUE(results.empty());
    Seconds(0.2f);
    Frames(2);

    ASSERT_EQ(results, std::vector<bool>{c.victory});
    // The tolerance is 0.025 s, one and a half frames at 60 a second, because the pause can end
    // only on a frame.
    EXPECT_NEAR(finishedAt - endedAt, 0.5, 1.5 / 60);
    EXPECT_EQ(levelWhenFinished, 4);  // listeners see the level that was played
    EXPECT_EQ(data->Level.Value(), c.victory ? 5 : 4);
    auto* roundEnd = dynamic_cast<UI::UIWRoundEnd*>(CurrentWindow());
    ASSERT_NE(roundEnd, nullptr);
    EXPECT_EQ(roundEnd->Victory(), c.victory);
    // Still one: neither the result nor the window asks for a second vibration.
    EXPECT_EQ(Logged().Count(kNoVibrationManager), 1);

    // Disarmed: nothing ends the round again.
    Press(Engine::Key::Space);
    Press(Engine::Key::Return);
    game->LoseConditionReached.Fire();
    Seconds(1);
    EXPECT_EQ(results.size(), 1u);
}

// The last two cases fire two conditions without a frame in between. The first disarms the round
// at once, so a second loss adds no result and a win after a loss does not change it.
INSTANTIATE_TEST_SUITE_P(
    Conditions, RoundEndTest,
    testing::Values(EndCase{"SpaceWins", [](AppManagers::MGame&, const auto& press) { press(Engine::Key::Space); }, true},
                    EndCase{"ReturnLoses", [](AppManagers::MGame&, const auto& press) { press(Engine::Key::Return); }, false},
                    EndCase{"LoseFiredTwice",
                            [](AppManagers::MGame& g, const auto&) {
                                g.LoseConditionReached.Fire();
                                g.LoseConditionReached.Fire();
                            },
                            false},
                    EndCase{"WinAfterLoseInTheSameFrame",
                            [](AppManagers::MGame& g, const auto&) {
                                g.LoseConditionReached.Fire();
                                g.WinConditionReached.Fire();
                            },
                            false}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// How a round stops: the stop is announced once, after the conditions are disarmed and before the
// result's vibration; the store is saved with the result (the raised level on a win) in it.
struct StopCase {
    const char* name;
    std::function<void(AppManagers::MGame&, const std::function<void(Engine::Key)>& press)> end;
    // False for leaving to the menu, which stops and saves the round but has neither winner nor
    // loser.
    bool announcesResult;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class RoundStopTest : public RoundTest, public testing::WithParamInterface<StopCase> {};

TEST_P(RoundStopTest, IsAnnouncedOnceBeforeTheVibrationAndTheStoreIsSavedWithTheResult) {
    const StopCase& c = GetParam();
    StartRound();
    data->Level = 4;
    data->Gems = 77;  // picked up in the round
    Logged().Clear();
    std::vector<std::string> atStop;
    auto sub = game->OnRoundStopped.Subscribe([&] {
        // The state is written down inside the handler, since all three parts can differ once the
        // sequence has gone on.
        atStop.push_back(std::string(game->RoundIsActive ? "active" : "inactive") +
                         (game->WinConditionReached.SubscriberCount() > 0 ? ", armed" : ", disarmed") +
                         (Logged().Count(kNoVibrationManager) > 0 ? ", vibrated" : ", not vibrated yet"));
    });
    c.end(*game, [this](Engine::Key k) { Press(k); });
    Seconds(1);

    // Comparing the whole list also proves that the stop was announced exactly once.
    EXPECT_EQ(atStop, std::vector<std::string>{"inactive, disarmed, not vibrated yet"});
    EXPECT_EQ(results.size(), c.announcesResult ? 1u : 0u);
    Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    // With nothing unsaved, the values read below are those of the last save: level 5 after a win
    // and 4 otherwise, with the gems kept even when the round is abandoned.
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetInt("Level"), data->Level.Value());
    EXPECT_EQ(store.GetInt("Gems"), 77);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RoundStopTest,
    testing::Values(StopCase{"Won", [](AppManagers::MGame&, const auto& press) { press(Engine::Key::Space); }, true},
                    StopCase{"Lost", [](AppManagers::MGame&, const auto& press) { press(Engine::Key::Return); }, true},
                    StopCase{"LeftForTheMenu", [](AppManagers::MGame& g, const auto&) { g.AbandonRound(); }, false}),
    [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST_F(RoundTest, AWinAtTheHighestLevelIndexKeepsItInsteadOfWrapping) {
    StartRound();
    // One more than INT_MAX would overflow a signed int, which is undefined in C++, so the index
    // has to stay where it is.
    data->Level = INT_MAX;
    Press(Engine::Key::Space);
    Seconds(1);
    EXPECT_EQ(data->Level.Value(), INT_MAX);
}

TEST_F(RoundTest, KeysDoNothingOutsideARound) {
    // No round has been started, so the conditions are not armed and both presses must go unheard.
    Press(Engine::Key::Space);
    Press(Engine::Key::Return);
    Seconds(1);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(data->Level.Value(), 0);
}

TEST_F(RoundTest, TheEndPauseFollowsTheTimeScale) {
    StartRound();
    Engine::Time::SetTimeScale(2);
    game->WinConditionReached.Fire();
    Seconds(0.2f);  // 0.4 s of game time
    EXPECT_TRUE(results.empty());
    // 0.3 s in all is 0.6 s of game time at double speed, past the pause. Measured in unscaled
    // time it would still be short of 0.5 s, so the result shows which clock is used.
    Seconds(0.1f);
    EXPECT_EQ(results.size(), 1u);
}

}  // namespace
