// The round-end summary against the round it sums up: the figures the test watched the round make
// (kills, waves ended, money and gems credited, game time) are the ones the window shows, and the
// level's best wave is kept for the next round.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas_group.h"
#include "game/config/mdata.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/wave_controller.h"
#include "game/screens/uiw_gameplay.h"
#include "game/screens/uip_indicators.h"
#include "game/screens/uiw_round_end.h"
#include "tests/game/screens/screen_boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;

class RoundSummaryTest : public ScreenTests::ScreenBootTest {
protected:
    /// What the test saw of the running round.
    struct Watched {
        int kills = 0, wavesEnded = 0, wave = 0, moneyIn = 0, gemsIn = 0;
        double start = 0, end = 0;
    };
    std::string Row(const std::string& name) { return Text<UI::UIWRoundEnd>("SafeArea/Summary/" + name + "/Value"); }

    /// Plays a round from the menu for `seconds` of game time, buying one damage upgrade, then ends
    /// it with `key`; fills `w` from its own subscriptions.
    void PlayAndEnd(float seconds, Engine::Key key, Watched& w) {
        PlayRound();
        Core::LevelData* level = Level();
        Engine::SubscriptionBag bag;
        auto credits = [](int& total) {
            return [&total, last = -1](int v) mutable {
                if (last >= 0 && v > last) total += v - last;
                last = v;
            };
        };
        Data()->Money.Subscribe(credits(w.moneyIn)).AddTo(bag);
        Data()->Gems.Subscribe(credits(w.gemsIn)).AddTo(bag);
        level->WaveController()->WaveEnd.Subscribe([&w] { ++w.wavesEnded; }).AddTo(bag);
        w.start = Engine::Time::GameTime();
        Btn<UI::UIWGameplay>("SafeArea/Bottom/Buttons/AttackTabBtn").Click();
        Frames(2);
        Btn<UI::UIWGameplay>("SafeArea/Bottom/Area/AttackTab/Damage/UpgradeBtn").Click();  // spends, earns nothing
        Seconds(seconds);
        w.kills = level->KillCounter.Value();
        w.wave = level->WaveController()->CurrentWave.Value() + 1;
        bag.Clear();
        Press(key);
        w.end = Engine::Time::GameTime();
        ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWRoundEnd"; }));
        Frames(2);
    }
};

TEST_F(RoundSummaryTest, TheSummaryShowsWhatTheRoundDid) {
    BootToMenu();
    Watched w;
    PlayAndEnd(45, Engine::Key::Return, w);
    ASSERT_GT(w.kills, 0);       // the figures below are not all zero by chance
    ASSERT_GT(w.wavesEnded, 0);
    ASSERT_GT(w.moneyIn, 0);
    EXPECT_EQ(Row("Kills"), std::to_string(w.kills));
    EXPECT_EQ(Row("Waves"), std::to_string(w.wavesEnded));
    EXPECT_EQ(Row("Money"), "+" + std::to_string(w.moneyIn));
    EXPECT_EQ(Row("Gems"), "+" + std::to_string(w.gemsIn));
    EXPECT_EQ(Row("Time"), UI::UIWRoundEnd::FormatTime(static_cast<float>(w.end - w.start)));
    EXPECT_EQ(Row("BestWave"), std::to_string(w.wave) + "  NEW!");
    EXPECT_EQ(Data()->BestWave(0), w.wave);
    // The described texts stay, and the leftover money is not on this screen.
    EXPECT_EQ(Text<UI::UIWRoundEnd>("SafeArea/LoseVariant/Title"), "DEFEAT");
    EXPECT_EQ(Text<UI::UIWRoundEnd>("SafeArea/LoseVariant/LevelPlate/LevelText"), "LEVEL 1");
    EXPECT_EQ(Text<UI::UIWRoundEnd>("SafeArea/WinVariant/Subtitle").find("next level"), std::string::npos);
    EXPECT_FALSE(In<UI::UIPMoneyIndicator>("SafeArea").ActiveInHierarchy());
    // The rows have faded in.
    Seconds(2);
    EXPECT_EQ(In<UI::UIWRoundEnd>("SafeArea/Summary/BestWave").GetComponent<Engine::CanvasGroup>()->Alpha(), 1.0f);

    // A shorter round on the same level keeps the best wave and does not call itself a new best.
    Btn<UI::UIWRoundEnd>("SafeArea/ContinueButton").Click();
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }));
    Frames(3);
    Watched second;
    PlayAndEnd(2, Engine::Key::Space, second);
    EXPECT_EQ(Row("BestWave"), std::to_string(w.wave));
    EXPECT_EQ(Row("Waves"), "0");
    EXPECT_EQ(Text<UI::UIWRoundEnd>("SafeArea/WinVariant/Title"), "VICTORY");
    EXPECT_EQ(Data()->BestWave(0), w.wave);
    EXPECT_EQ(Data()->BestWave(1), 0);
}

}  // namespace
