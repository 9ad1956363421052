// The gameplay window's bottom area: the toggle and the two tab buttons, with the camera holder
// following the area each time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "game/screens/uiw_gameplay.h"
#include "tests/game/screens/screen_boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;

const std::string kBottom = "SafeArea/Bottom";

class GameplayBottomAreaTest : public ScreenTests::ScreenBootTest {
protected:
    bool Active(const std::string& path) { return In<UI::UIWGameplay>(path).ActiveSelf(); }
    bool CameraRaised() {
        Engine::Transform* holder = Camera()->MainCamera()->GetTransform().Parent();
        const Engine::Vec3 d = holder->Position() - Camera()->StartPos();
        return d.x * d.x + d.y * d.y + d.z * d.z > 1e-6f;
    }
    void ExpectArea(bool area, bool attack, bool defence, const std::string& when) {
        EXPECT_EQ(Active(kBottom + "/Area"), area) << when;
        EXPECT_EQ(Active(kBottom + "/Area/AttackTab"), attack) << when;
        EXPECT_EQ(Active(kBottom + "/Area/DefenceTab"), defence) << when;
        EXPECT_EQ(Active(kBottom + "/Buttons/AttackTabBtn/Active"), attack) << when;
        EXPECT_EQ(Active(kBottom + "/Buttons/DefenceTabBtn/Active"), defence) << when;
        EXPECT_EQ(Active(kBottom + "/Buttons/ToggleBtn/Open"), area) << when;
        EXPECT_EQ(Active(kBottom + "/Buttons/ToggleBtn/Closed"), !area) << when;
        EXPECT_EQ(CameraRaised(), area) << when << ": the camera follows the area";
    }
};

TEST_F(GameplayBottomAreaTest, TheToggleAndTheTabButtonsOpenSwitchAndCloseTheArea) {
    BootToMenu();
    PlayRound();
    // The camera manager starts following levels 1 s after boot and then puts the holder back at
    // its start position once; let that pass so it does not land in the middle of a sequence.
    Seconds(1.1f);
    ExpectArea(false, false, false, "at show");
    struct Step { const char* click; bool area, attack, defence; };
    // Each sequence starts with the area closed and continues from the state the previous step left.
    const std::vector<std::vector<Step>> sequences = {
        {{"ToggleBtn", true, true, false}, {"ToggleBtn", false, false, false}},  // last tab, then both closed
        {{"DefenceTabBtn", true, false, true},                                  // opens the area on defence
         {"ToggleBtn", false, false, false}, {"ToggleBtn", true, false, true}, {"ToggleBtn", false, false, false}},
        {{"AttackTabBtn", true, true, false}, {"DefenceTabBtn", true, false, true},  // switches, stays open
         {"AttackTabBtn", true, true, false}, {"AttackTabBtn", false, false, false}},  // the open tab closes it
        {{"DefenceTabBtn", true, false, true}, {"DefenceTabBtn", false, false, false}},
    };
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        std::string when = "sequence " + std::to_string(i);
        for (const Step& s : sequences[i]) {
            Btn<UI::UIWGameplay>(kBottom + "/Buttons/" + s.click).Click();
            Seconds(0.15f);  // past the 0.1 s throttle
            when += std::string(" > ") + s.click;
            ExpectArea(s.area, s.attack, s.defence, when);
        }
    }
}

TEST_F(GameplayBottomAreaTest, AClickInsideTheThrottleWindowIsDropped) {
    BootToMenu();
    PlayRound();
    Engine::Button& toggle = Btn<UI::UIWGameplay>(kBottom + "/Buttons/ToggleBtn");
    toggle.Click();
    Seconds(0.05f);
    toggle.Click();
    ExpectArea(true, true, false, "second toggle within 0.1 s");
    Seconds(0.1f);
    toggle.Click();
    ExpectArea(false, false, false, "toggle after 0.1 s");
}

}  // namespace
