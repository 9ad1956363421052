// Whole-game boots from the real content: the first run goes straight into a round, a returning player
// sees the menu, the way back from a round to the menu in both placements of the level, broken
// content failing the run with its message while the log is off, as in a release build, a won round's
// level standing still behind the round-end window, and a damaged level index repaired.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/content_error.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "framework/operations/operations.h"
#include "game/app/app_core.h"
#include "game/app/app_loader.h"
#include "game/app/open_main_menu_operation.h"
#include "game/config/app_parameters.h"
#include "game/config/mdata.h"
#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/wave_controller.h"
#include "tests/scenarios/boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;
using Scenarios::BootTest;

TEST_F(BootTest, AFreshStoreGoesFromTheLoadingScreenStraightIntoTheFirstRound) {
    ASSERT_TRUE(Boot()) << "AppInitialized never became true";
    EXPECT_TRUE(World().FindObjectsOfType<AppCore::AppCore>().size() == 1);
    ASSERT_TRUE(StepUntil([this] { return Game() && Game()->RoundIsActive; }));
    EXPECT_FALSE(Data()->TutorialCompleted.Value());
    EXPECT_EQ(CurrentWindowName(), "UIWGameplay");
    EXPECT_EQ(LevelInstances(), 1);

    // The fifteen keys, written with their defaults by the bindings.
    const std::pair<const char*, int> defaults[] = {{"SoundEnabled", 1}, {"VibrationEnabled", 1}, {"Level", 0},        {"Money", 80},
                                                    {"TutorialCompleted", 0}, {"TutorialMenuCompleted", 0}, {"GamesPlayed", 0},
                                                    {"RoundsPlayed", 0}, {"WinsInARow", 0}, {"LosesInARow", 0},  {"Gems", 50},
                                                    {"PlayerLvlDmg", 0}, {"PlayerLvlFireRate", 0}, {"PlayerLvlHp", 0}, {"PlayerLvlRegenHp", 0}};
    EXPECT_EQ(Store().Count(), 15u);
    for (auto [key, value] : defaults) EXPECT_EQ(Store().GetInt(key, -1), value) << key;

    // The loading screen fades out and is gone; the start fade uncovers the screen.
    ASSERT_TRUE(StepUntil([this] { return World().FindObjectOfType<AppCore::AppLoader>() == nullptr; }, 2));
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(Ui()->FadeAlpha(), 0.0f);
    EXPECT_TRUE(Logged().Texts(Engine::LogLevel::Error).empty()) << Logged().Texts(Engine::LogLevel::Error).front();
}

TEST_F(BootTest, APlayerWhoFinishedTheTutorialSeesTheMainMenuWithNoRound) {
    Store().SetInt("TutorialCompleted", 1);
    Store().SetInt("Gems", 7);
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }));
    Seconds(1);
    EXPECT_FALSE(Game()->RoundIsActive);
    EXPECT_EQ(LevelInstances(), 0);  // the scene keeps levels out of the menu
    EXPECT_EQ(Data()->Gems.Value(), 7);
    EXPECT_TRUE(Logged().Texts(Engine::LogLevel::Error).empty());
}

TEST_F(BootTest, AfterALostRoundTheMenuOperationClearsTheLevelAndShowsTheIdleView) {
    Store().SetInt("TutorialCompleted", 1);
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }));
    ASSERT_FALSE(AppCore::AppParameters::LoadLevelInMenu);
    Game()->LaunchRound().Forget();
    ASSERT_TRUE(StepUntil([this] { return Game()->RoundIsActive; }));
    EXPECT_EQ(LevelInstances(), 1);
    Press(Engine::Key::Return);
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWRoundEnd"; }));
    EXPECT_EQ(Data()->Level.Value(), 0);

    auto back = Trevalo::Core::OperationsCore::Operations::Run<AppOperations::OpenMainMenuOperation>();
    ASSERT_TRUE(StepUntil([&] { return back.IsCompleted(); }, 3));
    back.Result();
    Frames(2);
    EXPECT_EQ(CurrentWindowName(), "UIWMain");
    EXPECT_EQ(LevelInstances(), 0);
    auto* idle = World().FindObjectOfType<AppCore::AppCore>();  // the scene is still the main scene
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(WorldManager()->PlayerIdleViewT(), nullptr);
    EXPECT_TRUE(WorldManager()->PlayerIdleViewT()->GetSceneObject().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(Ui()->FadeAlpha(), 0.0f);
}

TEST_F(BootTest, WithLevelsBehindTheMenuAWonRoundLoadsTheNextLevelBehindIt) {
    BootFromPatchedContent("scenes/MainScene.json", "\"_loadLevelInMenu\": false", "\"_loadLevelInMenu\": true");
    Store().SetInt("TutorialCompleted", 1);
    bool levelStoodAtInitialisation = false;
    auto watch = AppCore::AppCore::AppInitialized.Subscribe([&](bool initialised) {
        if (initialised) levelStoodAtInitialisation = WorldManager() && WorldManager()->LevelLoaded.Value() && LevelInstances() == 1;
    });
    ASSERT_TRUE(Boot());
    watch.Dispose();
    EXPECT_TRUE(AppCore::AppParameters::LoadLevelInMenu);
    EXPECT_TRUE(levelStoodAtInitialisation);
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }));

    // An unplayed level stays: the operation only opens the menu.
    Engine::Handle<Core::LevelData> first = WorldManager()->CurrentLevel.Value();
    auto keep = Trevalo::Core::OperationsCore::Operations::Run<AppOperations::OpenMainMenuOperation>();
    ASSERT_TRUE(StepUntil([&] { return keep.IsCompleted(); }, 2));
    EXPECT_EQ(WorldManager()->CurrentLevel.Value(), first);

    Game()->LaunchRound().Forget();
    ASSERT_TRUE(StepUntil([this] { return Game()->RoundIsActive; }));
    Press(Engine::Key::Space);
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWRoundEnd"; }));
    EXPECT_EQ(Data()->Level.Value(), 1);

    auto back = Trevalo::Core::OperationsCore::Operations::Run<AppOperations::OpenMainMenuOperation>();
    ASSERT_TRUE(StepUntil([&] { return back.IsCompleted(); }, 3));
    back.Result();
    Frames(2);
    EXPECT_EQ(CurrentWindowName(), "UIWMain");
    EXPECT_EQ(LevelInstances(), 1);
    EXPECT_TRUE(WorldManager()->LevelLoaded.Value());
    EXPECT_NE(WorldManager()->CurrentLevel.Value(), first);
    EXPECT_FALSE(first);
}

TEST_F(BootTest, LeavingARoundForTheMenuDisarmsItsEndKeys) {
    Store().SetInt("TutorialCompleted", 1);
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }));
    Game()->LaunchRound().Forget();
    ASSERT_TRUE(StepUntil([this] { return Game()->RoundIsActive; }));
    Engine::Time::SetTimeScale(2.0f);
    int finished = 0;
    auto watch = Game()->OnRoundFinished.Subscribe([&](bool) { ++finished; });

    // The pause panel's main-menu button runs this operation in the middle of the round.
    auto back = Trevalo::Core::OperationsCore::Operations::Run<AppOperations::OpenMainMenuOperation>();
    ASSERT_TRUE(StepUntil([&] { return back.IsCompleted(); }, 3));
    back.Result();
    EXPECT_FALSE(Game()->RoundIsActive);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    Press(Engine::Key::Return);
    Press(Engine::Key::Space);
    Seconds(2.0f);
    EXPECT_EQ(CurrentWindowName(), "UIWMain");
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(Data()->Level.Value(), 0);
    watch.Dispose();
}

// Release builds switch the log off at start, so a content failure must reach the user some other
// way: the start refuses the content with one line naming the file, the JSON pointer and the fault
// (the play command fails the run with it, prints it and exits 1). The log stays off here.
struct BrokenContent {
    const char* name;
    const char* file;
    const char* from;
    const char* to;  // nullptr: the file is deleted
    std::string failure;
    friend void PrintTo(const BrokenContent& c, std::ostream* out) { *out << c.name; }
};

class BrokenBootTest : public BootTest, public ::testing::WithParamInterface<BrokenContent> {};

TEST_P(BrokenBootTest, RefusesTheStartWithTheMessageWhileTheLogIsOff) {
    const BrokenContent& c = GetParam();
    BootFromPatchedContent(c.file, c.from, c.to ? c.to : c.from);
    if (!c.to) std::filesystem::remove(patchedRoot / c.file);
    Engine::Log::SetEnabled(false);
    std::string refused;
    try {
        Boot(5);
    } catch (const Engine::ContentError& e) {
        refused = e.what();
    }
    Engine::Log::SetEnabled(true);
    EXPECT_TRUE(Logged().Entries().empty());
    EXPECT_EQ(refused, c.failure);
    EXPECT_FALSE(AppCore::AppCore::AppInitialized.Value());
}

INSTANTIATE_TEST_SUITE_P(
    Content, BrokenBootTest,
    ::testing::Values(
        BrokenContent{"ABotTemplateField", "templates/bots/FastBot.json", "\"_speed\": 6", "\"_speed\": \"fast\"",
                      "the content is refused: content/templates/bots/FastBot.json: /components/0/fields/_speed: expected a number, got a string"},
        BrokenContent{"AMissingMainScene", "scenes/MainScene.json", "\"name\"", nullptr,
                      "the content is refused: content/scenes/LoadingScene.json: /objects/0/components/5/fields: error: LoadingScreen "
                      "(Oskerra.Quorrin.AppCore.AppLoader): loads the scene \"MainScene\", but content/scenes/MainScene.json is missing; the game "
                      "would stay on the loading screen"},
        // A balance table the game loads by name while it starts.
        BrokenContent{"ABalanceResource", "resources/EnemyBalanceConfig.json", "\"RegularEnemySpeed\":2.2", "\"RegularEnemySpeed\":\"fast\"",
                      "the content is refused: content/resources/EnemyBalanceConfig.json: /fields/Items/0/RegularEnemySpeed: expected a number, "
                      "got a string"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BootTest, AWonRoundLeftOnTheRoundEndWindowForTenMinutesSpawnsNoBotAndAdvancesNoWave) {
    Store().SetInt("TutorialCompleted", 1);
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }));
    Game()->LaunchRound().Forget();
    ASSERT_TRUE(StepUntil([this] { return Game()->RoundIsActive; }));
    Core::LevelData* level = WorldManager()->CurrentLevel.Value().Get();
    ASSERT_NE(level, nullptr);
    Press(Engine::Key::Space);  // the first bots would come one second into the round
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWRoundEnd"; }));
    ASSERT_EQ(level->BotSpawner()->SpawnedCount(), 0);

    const double endedAt = Engine::Time::GameTime();
    while (Engine::Time::GameTime() - endedAt < 600) {
        Seconds(30);
        ASSERT_EQ(level->BotSpawner()->SpawnedCount(), 0) << "at " << Engine::Time::GameTime() - endedAt << " s";
        ASSERT_EQ(level->WaveController()->CurrentWave.Value(), 0) << "at " << Engine::Time::GameTime() - endedAt << " s";
    }
    EXPECT_TRUE(level->BotSpawner()->SpawnedBots().empty());
    EXPECT_EQ(CurrentWindowName(), "UIWRoundEnd");
    EXPECT_EQ(Data()->Level.Value(), 1);
}

TEST_F(BootTest, AStoredNegativeLevelIsRepairedAndPlayStartsARound) {
    // A negative level index used to load no level: the round never started, at every start.
    Store().SetInt("TutorialCompleted", 1);
    Store().SetInt("Level", -7);
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }));
    EXPECT_EQ(Data()->Level.Value(), 0);
    Game()->LaunchRound().Forget();
    ASSERT_TRUE(StepUntil([this] { return Game()->RoundIsActive; }, 3));
    EXPECT_EQ(LevelInstances(), 1);
    EXPECT_EQ(CurrentWindowName(), "UIWGameplay");
}

}  // namespace
