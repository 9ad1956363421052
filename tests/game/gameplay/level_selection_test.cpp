// Which level a level index plays: the list itself, then each completion rule, and MWorld's loading.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "game/gameplay/level_selection.h"
#include "tests/game/gameplay/world_fixture.h"

namespace {

using namespace Tests::Game;
using Choose = Configs::LevelsConfig::OnAllCompletedChoose;
using Trevalo::Utilities::Int2;

// Checks how a level index becomes the level that is played, first with ChooseLevelIndex alone and
// then through MWorld on the world fixture. An index inside the list plays itself; from the list's
// length onwards the completion rule picks one, by looping or at random. The last tests follow a
// level through loading, replacement and clearing, watching the current level, the loaded flag and
// the reload event together, and end with the idle view.
struct Case {
    Choose choice;
    int levelIndex;
    int expected;
};

class LevelSelectionTest : public testing::TestWithParam<Case> {};

TEST_P(LevelSelectionTest, MapsIndicesPastTheListWithTenLevelsAndInterval5To9) {
    const Case c = GetParam();
    EXPECT_EQ(AppManagers::ChooseLevelIndex(c.levelIndex, 10, c.choice, Int2{5, 9}), c.expected);
}

// The interval includes both ends, so 5 to 9 is five levels. The expected values fit 5 + (index -
// 10) % 5: 14 gives 9, 15 gives 5 and 27 gives 7. LoopAll takes the remainder by ten, so 23 gives
// 3.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, LevelSelectionTest,
                         testing::Values(Case{Choose::LoopAll, 10, 0}, Case{Choose::LoopAll, 23, 3}, Case{Choose::LoopInterval, 10, 5},
                                         Case{Choose::LoopInterval, 14, 9}, Case{Choose::LoopInterval, 15, 5},
                                         Case{Choose::LoopInterval, 27, 7},
                                         // Inside the list every rule plays the index itself.
                                         Case{Choose::RandomFromAll, 9, 9}, Case{Choose::RandomFromInterval, 0, 0}));

TEST(LevelSelection, RandomChoicesStayInTheirRangeAndASingleIndexIntervalAlwaysGivesIt) {
    std::set<int> fromAll;
    // If the ten levels are equally likely, a given one stays unseen in 200 draws with a chance of
    // 0.9^200, below one in a billion, so the size check at the end is stable.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(AppManagers::ChooseLevelIndex(10 + i, 10, Choose::RandomFromInterval, Int2{3, 3}), 3);
        // RandomFromAll is handed an interval as well and has to ignore it; levels 0 to 4 could
        // not turn up otherwise.
        const int any = AppManagers::ChooseLevelIndex(10, 10, Choose::RandomFromAll, Int2{5, 9});
        EXPECT_GE(any, 0);
        EXPECT_LT(any, 10);
        fromAll.insert(any);
        const int inInterval = AppManagers::ChooseLevelIndex(12, 10, Choose::RandomFromInterval, Int2{5, 9});
        EXPECT_GE(inInterval, 5);
        EXPECT_LE(inInterval, 9);
    }
    EXPECT_EQ(fromAll.size(), 10u);  // every level is reachable
}

TEST(LevelSelection, AnEmptyLoopIntervalFallsBackToLoopingOverAllLevelsWithAnError) {
    Engine::ScopedLogCapture log;
    // 6 to 5 holds 5 - 6 + 1 = 0 levels and 8 to 2 a negative number, so there is nothing to loop
    // over. Both give 13 % 10 = 3 and log one error.
    EXPECT_EQ(AppManagers::ChooseLevelIndex(13, 10, Choose::LoopInterval, Int2{6, 5}), 3);
    EXPECT_EQ(AppManagers::ChooseLevelIndex(13, 10, Choose::LoopInterval, Int2{8, 2}), 3);
    EXPECT_EQ(log->Count(Engine::LogLevel::Error), 2);
    // Equal ends are a valid interval of one level, so the error count stays at 2.
    EXPECT_EQ(AppManagers::ChooseLevelIndex(13, 10, Choose::LoopInterval, Int2{4, 4}), 4);
    EXPECT_EQ(log->Count(Engine::LogLevel::Error), 2);
}

TEST(LevelSelection, AChoiceOutsideTheEnumerationIsAnArgumentFailure) {
    try {
        // Index 12 lies past the ten levels, where the rule is consulted.
        AppManagers::ChooseLevelIndex(12, 10, static_cast<Choose>(7), Int2{});
        FAIL() << "no failure";
    } catch (const Engine::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "WhenAllLevelsCompletedChoose");
    }
}

class WorldLevelsTest : public WorldTest {};

TEST_F(WorldLevelsTest, TheIndexEqualToTheLevelCountUsesTheCompletionRuleNotTheLastLevel) {
    Core::LevelData* first = AddLevelTemplate("Arena1");
    AddLevelTemplate("Arena2");
    Core::LevelData* third = AddLevelTemplate("Arena3");
    levels->WhenAllLevelsCompletedChoose = Choose::LoopAll;
    PlaceManagers();
    EXPECT_EQ(world->GetLevel(2), third);
    // With three levels, index 3 is the first one past the list and loops to 3 % 3 = 0.
    EXPECT_EQ(world->GetLevel(3), first);
}

TEST_F(WorldLevelsTest, ANegativeIndexIsLoggedAndRaised) {
    AddLevelTemplate("Arena1");
    PlaceManagers();
    EXPECT_THROW(world->GetLevel(-1), Engine::IndexOutOfRangeError);
    EXPECT_EQ(Logged().Count("<b>[MWorld]:</b> level index is less than 0!"), 1);
}

TEST_F(WorldLevelsTest, AnIntervalOutsideTheListIsAnIndexFailureNotACrash) {
    AddLevelTemplate("Arena1");
    levels->WhenAllLevelsCompletedChoose = Choose::RandomFromInterval;
    levels->Interval = Int2{4, 4};
    PlaceManagers();
    // Index 1 equals the level count, so the rule applies; the interval can yield nothing but 4,
    // which a list of one level does not have.
    EXPECT_THROW(world->GetLevel(1), Engine::IndexOutOfRangeError);
}

TEST_F(WorldLevelsTest, LoadingTwiceLeavesOneLevelAndAnnouncesEachReload) {
    AddLevelTemplate("Arena1");
    AddLevelTemplate("Arena2");
    PlaceManagers();
    int reloads = 0;
    std::vector<bool> loadedWhenReloading;
    auto sub = world->LevelReloading.Subscribe([&] {
        ++reloads;
        // False on the second reload too means that the flag of the first level is dropped before
        // the event is raised.
        loadedWhenReloading.push_back(world->LevelLoaded.Value());
    });
    levels->LevelSpawnPosition = {3, 0, -2};

    // A handle, because the second load destroys this level and the test still has to ask whether
    // it is alive.
    Engine::Handle<Core::LevelData> a = LoadLevel();
    data->Level = 1;
    Core::LevelData* b = LoadLevel();
    Frames(1);

    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(loadedWhenReloading, (std::vector<bool>{false, false}));
    EXPECT_EQ(LevelInstances(), 1);
    EXPECT_FALSE(Engine::IsAlive(a));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetSceneObject().Name(), "Arena2");
    EXPECT_EQ(b->GetTransform().Position(), (Engine::Vec3{3, 0, -2}));
    EXPECT_EQ(world->CurrentLevel.Value().Get(), b);
    EXPECT_TRUE(world->LevelLoaded.Value());
}

TEST_F(WorldLevelsTest, ClearingKeepsTheDestroyedLevelAsCurrentAndMarksNothingLoaded) {
    AddLevelTemplate("Arena1");
    PlaceManagers();
    LoadLevel();
    world->ClearLevel();
    Frames(1);
    EXPECT_FALSE(world->LevelLoaded.Value());
    EXPECT_TRUE(world->CurrentLevel.Value().IsAssigned());
    // The handle stays assigned but resolves to null, so IsAssigned does not tell whether a level
    // exists.
    EXPECT_EQ(world->CurrentLevel.Value().Get(), nullptr);
    EXPECT_EQ(LevelInstances(), 0);
}

TEST_F(WorldLevelsTest, TheIdleViewShowsTheMenuTowerAndHidesTheCameraAndTheLight) {
    AddLevelTemplate("Arena1");
    PlaceManagers();
    struct Expect {
        bool state, camera, light, idle;
    };
    // Switching on and then off shows that the second call undoes what the first one did.
    for (Expect e : {Expect{true, false, false, true}, Expect{false, true, true, false}}) {
        world->PlayerIdleView(e.state);
        Frames(1);
        EXPECT_EQ(mainCamera->GetSceneObject().ActiveSelf(), e.camera) << e.state;
        EXPECT_EQ(worldLight->ActiveSelf(), e.light) << e.state;
        EXPECT_EQ(idleView->ActiveSelf(), e.idle) << e.state;
    }
}

}  // namespace
