// The level indicator over the menu shows the 0-based stored level as a 1-based "Level {0}".
#include <gtest/gtest.h>

#include "game/config/mdata.h"
#include "game/screens/uip_indicators.h"
#include "tests/game/screens/screen_boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;

class LevelIndicatorTest : public ScreenTests::ScreenBootTest {};

TEST_F(LevelIndicatorTest, TheFirstLevelReadsLevel1AndChangesFollow) {
    BootToMenu();
    ASSERT_EQ(Data()->Level.Value(), 0);
    EXPECT_EQ(Text<UI::UIPLevelIndicator>("SafeArea/Plate/Text"), "Level 1");
    for (auto [level, text] : {std::pair{4, "Level 5"}, std::pair{0, "Level 1"}, std::pair{19, "Level 20"}}) {
        Data()->Level = level;
        EXPECT_EQ(Text<UI::UIPLevelIndicator>("SafeArea/Plate/Text"), text);
    }
}

}  // namespace
