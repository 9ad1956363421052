// The round-end window after a loss and after a win: which design shows and the level number.
#include <gtest/gtest.h>

#include "engine/platform/input.h"
#include "game/config/mdata.h"
#include "game/screens/uiw_round_end.h"
#include "tests/game/screens/screen_boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;

class RoundEndWindowTest : public ScreenTests::ScreenBootTest {
protected:
    /// Plays a round from the menu and ends it with `key` (Return loses, Space wins).
    void EndRound(Engine::Key key) {
        PlayRound();
        Press(key);
        ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWRoundEnd"; }));
    }
    void ExpectShown(bool victory) {
        EXPECT_EQ(In<UI::UIWRoundEnd>("SafeArea/WinVariant").ActiveSelf(), victory);
        EXPECT_EQ(In<UI::UIWRoundEnd>("SafeArea/LoseVariant").ActiveSelf(), !victory);
        // Both designs carry the same text: the 1-based number of the level just played.
        EXPECT_EQ(Text<UI::UIWRoundEnd>("SafeArea/WinVariant/LevelPlate/LevelText"), "LEVEL 3");
        EXPECT_EQ(Text<UI::UIWRoundEnd>("SafeArea/LoseVariant/LevelPlate/LevelText"), "LEVEL 3");
    }
};

TEST_F(RoundEndWindowTest, LosingAndThenWinningTheThirdLevelBothReadLevel3) {
    Store().SetInt("Level", 2);  // 0-based: the third level
    BootToMenu();
    EndRound(Engine::Key::Return);
    EXPECT_EQ(Data()->Level.Value(), 2);
    ExpectShown(false);

    Btn<UI::UIWRoundEnd>("SafeArea/ContinueButton").Click();
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }, 3));
    Frames(2);
    EndRound(Engine::Key::Space);
    EXPECT_EQ(Data()->Level.Value(), 3);  // raised by the win before the window shows
    ExpectShown(true);
}

}  // namespace
