// The pause panel over a running round: cancelling goes back to the round, which never stopped;
// the main-menu button leads to the menu.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "game/config/mdata.h"
#include "game/gameplay/wave_controller.h"
#include "game/screens/uip_pause_panel.h"
#include "game/screens/uiw_gameplay.h"
#include "tests/game/screens/screen_boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;

class PausePanelTest : public ScreenTests::ScreenBootTest {
protected:
    bool PanelShown() {
        auto* panel = Ui()->ResolveUIEntity<UI::UIPPausePanel>();
        return panel && panel->GetSceneObject().ActiveSelf();
    }
    void OpenPanel() {
        Btn<UI::UIWGameplay>("SafeArea/TopBar/PauseBtn").Click();
        ASSERT_TRUE(StepUntil([this] { return PanelShown(); }, 2));
        Frames(2);
    }
};

TEST_F(PausePanelTest, CancelReturnsToTheRoundThatKeptRunning) {
    BootToMenu();
    PlayRound();
    OpenPanel();
    const double openedAt = Engine::Time::GameTime();
    const float waveTimer = Level()->WaveController()->WaveTimer.Value();
    Seconds(1);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_NEAR(Engine::Time::GameTime() - openedAt, 1.0, 0.05);
    EXPECT_LT(Level()->WaveController()->WaveTimer.Value(), waveTimer);  // the wave runs behind the panel

    Btn<UI::UIPPausePanel>("SafeArea/Card/CancelBtn").Click();
    ASSERT_TRUE(StepUntil([this] { return !PanelShown(); }, 2));
    EXPECT_EQ(CurrentWindowName(), "UIWGameplay");
    EXPECT_TRUE(Game()->RoundIsActive);
    // The panel can be opened again from the running round.
    OpenPanel();
}

TEST_F(PausePanelTest, TheMainMenuButtonLeadsToTheMenu) {
    BootToMenu();
    PlayRound();
    Data()->Money = 500;
    OpenPanel();
    Btn<UI::UIPPausePanel>("SafeArea/Card/MainMenuBtn").Click();
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }, 3));
    Frames(2);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(In<UI::UIWGameplay>("SafeArea").ActiveInHierarchy());
    EXPECT_EQ(Data()->Money.Value(), 80);
    // The menu is live again: its play button starts the next round.
    PlayRound();
    EXPECT_EQ(Text<UI::UIWGameplay>("SafeArea/TopBar/Wave/Text"), "Wave 1");
}

TEST_F(PausePanelTest, EscapeOpensAndClosesTheRoundMenuWhileTheHudSaysTheRoundRuns) {
    BootToMenu();
    PlayRound();
    auto badge = [this] { return In<UI::UIWGameplay>("SafeArea/TopBar/RoundRunning").ActiveSelf(); };
    EXPECT_FALSE(badge());
    Press(Engine::Key::Escape);
    ASSERT_TRUE(StepUntil([this] { return PanelShown(); }, 2));
    Frames(2);
    EXPECT_TRUE(badge());
    EXPECT_EQ(Text<UI::UIPPausePanel>("SafeArea/Card/Title"), "ROUND MENU");
    Press(Engine::Key::Escape);
    ASSERT_TRUE(StepUntil([this] { return !PanelShown(); }, 2));
    Frames(2);
    EXPECT_FALSE(badge());
    EXPECT_TRUE(Game()->RoundIsActive);
}

TEST_F(PausePanelTest, EscapeDoesNothingBeforeTheTutorialRevealsTheMenuButton) {
    ASSERT_TRUE(Boot());  // a first-time player: the round starts with the tutorial
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWGameplay"; }));
    Seconds(2);
    ASSERT_FALSE(In<UI::UIWGameplay>("SafeArea/TopBar/PauseBtn").ActiveSelf());
    Press(Engine::Key::Escape);
    Seconds(1);
    EXPECT_FALSE(PanelShown());
}

}  // namespace
