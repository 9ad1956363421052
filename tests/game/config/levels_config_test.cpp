// The level list's content check: the interval clamped into the list, empty looping intervals refused.
#include <gtest/gtest.h>

#include "engine/assets/content_validators.h"
#include "game/config/levels_config.h"
#include "tests/support/engine_test.h"

namespace {

using Oskerra::Quorrin::Configs::LevelsConfig;
using Choose = LevelsConfig::OnAllCompletedChoose;
using Trevalo::Utilities::Int2;

class LevelsConfigTest : public Testing::EngineTest {};

// Each end is clamped by itself to 0 through count - 1. With 5 levels, {-2, 9} becomes {0, 4},
// while {7, -1} becomes {4, 0}: the ends are not swapped. With no levels the upper bound is -1 and
// wins over 0, so both ends become -1.
TEST_F(LevelsConfigTest, TheCheckClampsBothEndsOfTheIntervalIntoTheList) {
    struct Case {
        int levels;
        Int2 before, after;
    };
    const Case cases[] = {
        {5, {-2, 9}, {0, 4}}, {5, {1, 3}, {1, 3}}, {5, {7, -1}, {4, 0}}, {0, {3, 5}, {-1, -1}}, {1, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        LevelsConfig config;
        config.Levels.resize(static_cast<std::size_t>(c.levels));
        config.Interval = c.before;
        Engine::ValidationContext v("configs/LevelsConfig.json");
        Engine::ContentValidators::Run(config, v);
        EXPECT_EQ(config.Interval, c.after) << c.levels << " levels, " << c.before.ToStringRaw();
        // Clamping is silent: the check changes the config and reports nothing.
        EXPECT_TRUE(v.Messages().empty());
    }
}

TEST_F(LevelsConfigTest, ALoopingIntervalOfNoLevelIsAnError) {
    struct Case {
        Choose choose;
        Int2 interval;
        bool error;
    };
    // Both ends belong to the interval, so its length is end - start + 1: {2, 2} holds one level,
    // {3, 2} none and {4, 1} counts as -2. Only LoopInterval refuses an empty one.
    const Case cases[] = {
        {Choose::LoopInterval, {3, 2}, true},   {Choose::LoopInterval, {4, 1}, true}, {Choose::LoopInterval, {2, 2}, false},
        {Choose::RandomFromInterval, {3, 2}, false}, {Choose::LoopAll, {3, 2}, false},
    };
    for (const Case& c : cases) {
        LevelsConfig config;
        // Five levels keep the tested ends inside the list, so clamping does not alter them before
        // the length is judged.
        config.Levels.resize(5);
        config.WhenAllLevelsCompletedChoose = c.choose;
        config.Interval = c.interval;
        Engine::ValidationContext v("configs/LevelsConfig.json");
        Engine::ContentValidators::Run(config, v);
        ASSERT_EQ(v.Messages().size(), c.error ? 1u : 0u) << c.interval.ToStringRaw();
        if (c.error) {
            EXPECT_EQ(v.Messages()[0].severity, Engine::ValidationSeverity::Error);
            EXPECT_EQ(v.Messages()[0].text.rfind("LoopInterval needs an interval of at least one level", 0), 0u) << v.Messages()[0].text;
        }
    }
}

TEST_F(LevelsConfigTest, WaveCountsToClearAreNeverNegativeAndBelongToALevelEach) {
    struct Case {
        std::vector<std::int32_t> waves;
        const char* error;  ///< start of the one error, or null
    };
    // A list shorter than the levels passes, and so does 0. A negative count is named by its
    // index, and 4 entries for 3 levels are refused.
    const Case cases[] = {
        {{}, nullptr}, {{6, 0, 14}, nullptr}, {{6}, nullptr}, {{6, -1, 14}, "WavesToClear[1] is -1"}, {{6, 10, 14, 20}, "WavesToClear has 4 entries for 3 levels"},
    };
    for (const Case& c : cases) {
        LevelsConfig config;
        config.Levels.resize(3);
        config.WavesToClear = c.waves;
        Engine::ValidationContext v("configs/LevelsConfig.json");
        Engine::ContentValidators::Run(config, v);
        ASSERT_EQ(v.Messages().size(), c.error ? 1u : 0u) << testing::PrintToString(c.waves);
        if (c.error) {
            EXPECT_EQ(v.Messages()[0].text.rfind(c.error, 0), 0u) << v.Messages()[0].text;
        }
    }
    // No Levels are set here: the lookup needs only WavesToClear. An index outside that list gives
    // 0 and does not throw.
    LevelsConfig config;
    config.WavesToClear = {6, 10};
    EXPECT_EQ(config.WavesToClearFor(1), 10);
    EXPECT_EQ(config.WavesToClearFor(2), 0);  // no entry: never cleared
    EXPECT_EQ(config.WavesToClearFor(-1), 0);
}

TEST_F(LevelsConfigTest, TheIntervalIsShownOnlyForTheTwoIntervalChoices) {
    LevelsConfig config;
    const std::pair<Choose, bool> cases[] = {
        {Choose::RandomFromAll, false}, {Choose::LoopAll, false}, {Choose::RandomFromInterval, true}, {Choose::LoopInterval, true}};
    for (auto [choose, shown] : cases) {
        config.WhenAllLevelsCompletedChoose = choose;
        EXPECT_EQ(config._showInterval(), shown) << Engine::EnumName(choose);
    }
    // Pins the enum's name and number, so renaming or reordering the choices fails here.
    EXPECT_EQ(Engine::EnumName(Choose::LoopInterval), "LoopInterval");
    EXPECT_EQ(static_cast<int>(Choose::RandomFromInterval), 2);
}

}  // namespace
