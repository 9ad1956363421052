// The keyboard's and the controller's commands on the game's screens: Start and Escape open and close
// the round menu and B closes it, the shoulder buttons step the game speed and the keys 1 to 3 pick
// it (not while the round menu is open, nor before the tutorial shows the speed buttons), backing out
// closes the statistics pop-up and folds the settings, and Return pressing a focused widget is never
// the developer key that loses the round.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/platform/input.h"
#include "engine/ui/focus_navigator.h"
#include "game/gameplay/time_controller.h"
#include "game/screens/uip_pause_panel.h"
#include "game/screens/uip_settings.h"
#include "game/screens/uip_statistics.h"
#include "game/screens/uiw_gameplay.h"
#include "game/screens/uiw_main.h"
#include "tests/game/screens/screen_boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;
using Engine::PadButton;

class ControlsTest : public ScreenTests::ScreenBootTest {
protected:
    ~ControlsTest() override { Engine::Input::Reset(); }
    void Pad(PadButton button) {
        Engine::Input::InjectPadButton(button, true);
        Frames(1);
        Engine::Input::InjectPadButton(button, false);
        Frames(1);
    }
    template <class Panel>
    bool Shown() {
        auto* panel = Ui()->ResolveUIEntity<Panel>();
        return panel && panel->GetSceneObject().ActiveSelf();
    }
    int Speed() { return Level()->TimeController()->TimeScaleLvl.Value(); }
};

TEST_F(ControlsTest, StartAndEscapeToggleTheRoundMenuAndBClosesIt) {
    BootToMenu();
    PlayRound();
    Pad(PadButton::Start);
    ASSERT_TRUE(StepUntil([this] { return Shown<UI::UIPPausePanel>(); }, 2));
    Pad(PadButton::B);
    ASSERT_TRUE(StepUntil([this] { return !Shown<UI::UIPPausePanel>(); }, 2));
    Press(Engine::Key::Escape);
    ASSERT_TRUE(StepUntil([this] { return Shown<UI::UIPPausePanel>(); }, 2));
    Pad(PadButton::Start);
    ASSERT_TRUE(StepUntil([this] { return !Shown<UI::UIPPausePanel>(); }, 2));
    EXPECT_TRUE(Game()->RoundIsActive);
    EXPECT_EQ(CurrentWindowName(), "UIWGameplay");
}

TEST_F(ControlsTest, ShouldersStepTheSpeedAndDigitsPickItWhileTheRoundMenuIsClosed) {
    BootToMenu();
    PlayRound();
    ASSERT_EQ(Speed(), 0);
    struct Step {
        bool pad;
        PadButton button;
        Engine::Key key;
        int level;
    };
    const Step steps[] = {
        {true, PadButton::RightShoulder, {}, 1}, {true, PadButton::RightShoulder, {}, 2}, {true, PadButton::RightShoulder, {}, 2},
        {true, PadButton::LeftShoulder, {}, 1},  {false, {}, Engine::Key::Digit1, 0},    {true, PadButton::LeftShoulder, {}, 0},
        {false, {}, Engine::Key::Digit3, 2},     {false, {}, Engine::Key::Digit2, 1},
    };
    for (const Step& s : steps) {
        if (s.pad) Pad(s.button);
        else Press(s.key);
        EXPECT_EQ(Speed(), s.level);
    }
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.5f);
    Pad(PadButton::Start);
    ASSERT_TRUE(StepUntil([this] { return Shown<UI::UIPPausePanel>(); }, 2));
    Press(Engine::Key::Digit3);
    Pad(PadButton::RightShoulder);
    EXPECT_EQ(Speed(), 1);
}

TEST_F(ControlsTest, TheSpeedStaysAtOneBeforeTheTutorialShowsItsButtons) {
    ASSERT_TRUE(Boot());  // a new player: the round starts with the tutorial
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWGameplay" && Level() && Level()->TimeController(); }));
    Frames(5);
    Press(Engine::Key::Digit3);
    Pad(PadButton::RightShoulder);
    EXPECT_EQ(Speed(), 0);
}

TEST_F(ControlsTest, BackingOutClosesTheStatisticsAndFoldsTheSettings) {
    BootToMenu();
    for (bool pad : {true, false}) {
        Seconds(0.5f);  // past the button's throttle
        Btn<UI::UIWMain>("SafeArea/StatsButton").Click();
        ASSERT_TRUE(StepUntil([this] { return Shown<UI::UIPStatistics>(); }, 2)) << (pad ? "B" : "Escape");
        Frames(1);
        if (pad) Pad(PadButton::B);
        else Press(Engine::Key::Escape);
        ASSERT_TRUE(StepUntil([this] { return !Shown<UI::UIPStatistics>(); }, 2)) << (pad ? "B" : "Escape");
    }
    Btn<UI::UIPSettings>("SafeArea/SettingsBtn").Click();
    Frames(1);
    ASSERT_TRUE(Ui()->ResolveUIEntity<UI::UIPSettings>()->IsOpened());
    Pad(PadButton::B);
    EXPECT_FALSE(Ui()->ResolveUIEntity<UI::UIPSettings>()->IsOpened());
    EXPECT_FALSE(In<UI::UIPSettings>("SafeArea/Opened").ActiveSelf());
    EXPECT_EQ(CurrentWindowName(), "UIWMain");
}

TEST_F(ControlsTest, ReturnOnAFocusedHudButtonPressesItAndLeavesTheRoundRunning) {
    BootToMenu();
    PlayRound();
    Seconds(1);  // the fade into the round covers the HUD until it is over
    Engine::FocusNavigator& navigator = *Engine::FocusNavigator::Current();
    ASSERT_TRUE(navigator.Focus(&In<UI::UIWGameplay>("SafeArea/TopBar/PauseBtn")));
    Press(Engine::Key::Return);
    ASSERT_TRUE(StepUntil([this] { return Shown<UI::UIPPausePanel>(); }, 2));
    Frames(30);
    EXPECT_TRUE(Game()->RoundIsActive);
    EXPECT_EQ(CurrentWindowName(), "UIWGameplay");
}

}  // namespace
