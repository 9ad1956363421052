// The menu's statistics pop-up against the run history it reads: rounds played from the menu show up
// in it (newest first, with their level, result, wave, time and speed), beside the best wave of each
// arena and the totals; an empty history says so; the close button hides it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "game/config/run_history.h"
#include "game/gameplay/time_controller.h"
#include "game/screens/uip_statistics.h"
#include "game/screens/uiw_main.h"
#include "game/screens/uiw_round_end.h"
#include "tests/game/screens/screen_boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;

// Each test opens the panel through the menu button and reads the texts a player would see. Rounds
// are played through the real flow, menu to round to result window and back, so the history holds
// what the game recorded.
class StatisticsPanelTest : public ScreenTests::ScreenBootTest {
protected:
    // A panel that cannot be resolved counts as hidden, so this can be polled before the first
    // opening as well as after closing.
    bool Shown() {
        auto* panel = Ui()->ResolveUIEntity<UI::UIPStatistics>();
        return panel && panel->GetSceneObject().ActiveSelf();
    }
    // Waits up to the limit for the panel to become active, then runs one more frame before its
    // texts are read.
    void Open() {
        Btn<UI::UIWMain>("SafeArea/StatsButton").Click();
        ASSERT_TRUE(StepUntil([this] { return Shown(); }, 2));
        Frames(1);
    }
    std::string Card(const std::string& path) { return Text<UI::UIPStatistics>("SafeArea/Card/" + path); }
    bool RowShown(int row) { return In<UI::UIPStatistics>("SafeArea/Card/Round" + std::to_string(row)).ActiveSelf(); }
    /// A round from the menu at `speedLevel`, ended by `key` after `seconds` of game time.
    void Round(Engine::Key key, float seconds, int speedLevel) {
        PlayRound();
        // Each signal raises the speed by one level from 1x: one gives 1.5x, two give 2x. They are
        // sent after the round has started, since they go to that level's time controller.
        for (int i = 0; i < speedLevel; ++i) Level()->TimeController()->NextTimeScaleLvl.Fire();
        Seconds(seconds);
        Press(key);
        ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWRoundEnd"; }));
        Frames(2);
        Btn<UI::UIWRoundEnd>("SafeArea/ContinueButton").Click();
        ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }));
        Frames(3);
    }
};

TEST_F(StatisticsPanelTest, AnEmptyHistorySaysSoAndTheCloseButtonHidesThePanel) {
    BootToMenu();
    Open();
    EXPECT_TRUE(In<UI::UIPStatistics>("SafeArea/Card/NoRounds").ActiveSelf());
    // The card has six round rows, numbered from 1, and without rounds none of them may show.
    for (int row = 1; row <= 6; ++row) EXPECT_FALSE(RowShown(row)) << row;
    // A best wave or streak that does not exist reads as a dash, while counts and times start at
    // zero.
    EXPECT_EQ(Card("Arena1/Value"), "-");
    EXPECT_EQ(Card("Rounds/Value"), "0");
    EXPECT_EQ(Card("Streak/Value"), "-");
    EXPECT_EQ(Card("Time/Value"), "0:00");
    Btn<UI::UIPStatistics>("SafeArea/Card/CloseBtn").Click();
    ASSERT_TRUE(StepUntil([this] { return !Shown(); }, 2));
    EXPECT_EQ(CurrentWindowName(), "UIWMain");
}

TEST_F(StatisticsPanelTest, RoundsPlayedFromTheMenuAppearNewestFirstBesideTheBestsAndTotals) {
    BootToMenu();
    Round(Engine::Key::Return, 40, 0);  // lost at 1x, into the second wave
    Round(Engine::Key::Space, 3, 2);    // won at 2x: the level moves on to the second arena
    Round(Engine::Key::Return, 4, 1);   // lost on the second level at 1.5x
    // Loaded separately from the panel, so the texts are checked against the saved history and not
    // against the panel's own data.
    const AppManagers::RunHistoryData h = AppManagers::RunHistory::Load();
    // Asserted because the loop below indexes three rounds.
    ASSERT_EQ(h.Rounds.size(), 3u);
    Open();

    EXPECT_FALSE(In<UI::UIPStatistics>("SafeArea/Card/NoRounds").ActiveSelf());
    EXPECT_TRUE(RowShown(3));
    EXPECT_FALSE(RowShown(4));
    struct Row {
        const char *level, *result, *wave, *speed;
    };
    // Listed in display order, the reverse of the order in which they were played above.
    const Row rows[] = {{"LEVEL 2", "LOST", "WAVE 1", "1.5x"}, {"LEVEL 1", "WON", "WAVE 1", "2x"}, {"LEVEL 1", "LOST", "WAVE 2", "1x"}};
    for (int i = 0; i < 3; ++i) {
        const std::string row = "Round" + std::to_string(i + 1) + "/";
        // The history stores the oldest round first, so row 1 (i = 0) reads index 2 and row 3
        // reads index 0.
        const AppManagers::RunRecord& round = h.Rounds[2 - static_cast<std::size_t>(i)];
        SCOPED_TRACE(row);
        EXPECT_EQ(Card(row + "Level"), rows[i].level);
        EXPECT_EQ(Card(row + "Result"), rows[i].result);
        EXPECT_EQ(Card(row + "Wave"), rows[i].wave);
        EXPECT_EQ(Card(row + "Speed"), rows[i].speed);
        // The exact length depends on how the frames fell, so the expected text is formatted from
        // the recorded seconds.
        EXPECT_EQ(Card(row + "Time"), UI::UIPStatistics::FormatDuration(round.Seconds));
        EXPECT_EQ(Card(row + "Date"), UI::UIPStatistics::FormatDate(round.Date));
        // Two empty strings would pass the comparison above, so the date is also required to have
        // text.
        EXPECT_FALSE(Card(row + "Date").empty());
    }
    // The first arena saw wave 2 in the lost round and wave 1 in the won one, so its best is 2; a
    // loss counts too. The third arena was never played.
    EXPECT_EQ(Card("Arena1/Value"), "2");
    EXPECT_EQ(Card("Arena2/Value"), "1");
    EXPECT_EQ(Card("Arena3/Value"), "-");
    EXPECT_EQ(Card("Rounds/Value"), "3");
    EXPECT_EQ(Card("Wins/Value"), "1");
    // The results ran lost, won, lost, so only the latest loss belongs to the current streak.
    EXPECT_EQ(Card("Streak/Value"), "1 LOSS");
    EXPECT_EQ(Card("Kills/Value"), std::to_string(h.Totals.Kills));
    // Keeps the comparison above from passing on a zero total.
    EXPECT_GT(h.Totals.Kills, 0);
    EXPECT_EQ(Card("Money/Value"), std::to_string(h.Totals.Money));
    EXPECT_EQ(Card("Time/Value"), UI::UIPStatistics::FormatDuration(h.Totals.Seconds));
}

TEST(StatisticsFormats, DurationsStreaksAndSpeeds) {
    EXPECT_EQ(UI::UIPStatistics::FormatDuration(0), "0:00");
    // A negative duration is clamped to zero instead of printing a minus sign.
    EXPECT_EQ(UI::UIPStatistics::FormatDuration(-3), "0:00");
    // The fraction is dropped, not rounded: 198 seconds are 3 minutes 18, where rounding would
    // give 3:19. From an hour on, the minutes are padded to two digits, as in 1:01:05.
    EXPECT_EQ(UI::UIPStatistics::FormatDuration(198.7), "3:18");
    EXPECT_EQ(UI::UIPStatistics::FormatDuration(3600 + 65), "1:01:05");
    EXPECT_EQ(UI::UIPStatistics::FormatStreak(0), "-");
    // The sign carries the kind of streak, positive for wins and negative for losses, and a length
    // of one takes the singular.
    EXPECT_EQ(UI::UIPStatistics::FormatStreak(1), "1 WIN");
    EXPECT_EQ(UI::UIPStatistics::FormatStreak(3), "3 WINS");
    EXPECT_EQ(UI::UIPStatistics::FormatStreak(-1), "1 LOSS");
    EXPECT_EQ(UI::UIPStatistics::FormatStreak(-4), "4 LOSSES");
    EXPECT_EQ(UI::UIPStatistics::FormatSpeed(1.5f), "1.5x");
    EXPECT_EQ(UI::UIPStatistics::FormatSpeed(2), "2x");
}

}  // namespace
