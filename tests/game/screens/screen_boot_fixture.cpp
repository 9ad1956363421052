#include "tests/game/screens/screen_boot_fixture.h"

#include "game/screens/uiw_main.h"

namespace ScreenTests {

void ScreenBootTest::PlayRound() {
    ASSERT_EQ(CurrentWindowName(), "UIWMain");
    Btn<Oskerra::Quorrin::UI::UIWMain>("SafeArea/PlayButton").Click();
    // RoundIsActive alone is not enough: leaving a round through the pause panel keeps it true.
    ASSERT_TRUE(StepUntil([this] { return Game()->RoundIsActive && CurrentWindowName() == "UIWGameplay"; }));
    Frames(3);
}

}  // namespace ScreenTests
