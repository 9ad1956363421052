// The main menu window on the real content: its two tabs before and after the menu tutorial, and
// the money it resets at every show.
#include <gtest/gtest.h>

#include <string>

#include "game/config/mdata.h"
#include "game/screens/uiw_main.h"
#include "game/screens/uiw_round_end.h"
#include "tests/game/screens/screen_boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;

class MenuWindowTest : public ScreenTests::ScreenBootTest {
protected:
    bool Open(const std::string& tab) { return In<UI::UIWMain>("SafeArea/Tabs/" + tab).ActiveInHierarchy(); }
    /// The tab's content and the active look of its button agree, and the inactive look is the opposite.
    void ExpectTabs(bool attack, bool defence, const std::string& when) {
        EXPECT_EQ(Open("AttackTab"), attack) << when;
        EXPECT_EQ(Open("DefenceTab"), defence) << when;
        for (auto [name, open] : {std::pair{"AttackTabBtn", attack}, std::pair{"DefenceTabBtn", defence}}) {
            const std::string b = std::string("SafeArea/TabButtons/") + name;
            EXPECT_EQ(In<UI::UIWMain>(b + "/Active").ActiveSelf(), open) << when << ": " << name;
            EXPECT_EQ(In<UI::UIWMain>(b + "/Inactive").ActiveSelf(), !open) << when << ": " << name;
        }
    }
    void ClickTab(const std::string& name) {
        Btn<UI::UIWMain>("SafeArea/TabButtons/" + name).Click();
        Seconds(0.15f);  // past the tab buttons' 0.1 s throttle
    }
};

TEST_F(MenuWindowTest, AfterTheMenuTutorialTheTabButtonsFollowTheDefaultState) {
    BootToMenu();
    ExpectTabs(true, false, "at show");
    // Each step starts from the state the previous one left.
    struct Step { const char* click; bool attack, defence; };
    for (Step s : {Step{"AttackTabBtn", true, false},   // the open attack tab stays open
                   Step{"DefenceTabBtn", false, true},  // switches to defence
                   Step{"DefenceTabBtn", true, false},  // the open defence tab goes back to attack
                   Step{"DefenceTabBtn", false, true}, Step{"AttackTabBtn", true, false}}) {
        ClickTab(s.click);
        ExpectTabs(s.attack, s.defence, s.click);
    }
}

TEST_F(MenuWindowTest, BeforeTheMenuTutorialNoTabIsOpen) {
    Store().SetInt("TutorialCompleted", 1);
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }));
    Frames(2);
    ASSERT_FALSE(Data()->TutorialMenuCompleted.Value());
    ExpectTabs(false, false, "at show");
}

TEST_F(MenuWindowTest, EveryShowSetsMoneyTo80) {
    Store().SetInt("Money", 5);
    BootToMenu();
    EXPECT_EQ(Data()->Money.Value(), 80);
    EXPECT_EQ(Store().GetInt("Money", -1), 80);
    for (int round = 0; round < 2; ++round) {
        PlayRound();
        Data()->Money = 1234 + round;
        Press(Engine::Key::Return);  // lose
        ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWRoundEnd"; }));
        Btn<UI::UIWRoundEnd>("SafeArea/ContinueButton").Click();
        ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }, 3));
        Frames(2);
        EXPECT_EQ(Data()->Money.Value(), 80) << round;
        EXPECT_EQ(Text<UI::UIWMain>("SafeArea/TopBar/Money/Amount"), "80") << round;
    }
}

}  // namespace
