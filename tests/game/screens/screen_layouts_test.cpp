// The real screens on portrait phones and landscape windows: every control lies on the screen
// and none covers another.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "game/screens/uip_indicators.h"
#include "game/screens/uip_pause_panel.h"
#include "game/screens/uip_settings.h"
#include "game/screens/uiw_gameplay.h"
#include "game/screens/uiw_main.h"
#include "game/screens/uiw_round_end.h"
#include "tests/game/screens/screen_boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;

// A screen size in pixels, the parameter of each test below.
struct ScreenSize { int w, h; };
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScreenSize. Failures then print a size such as 1080x2340 instead of raw bytes.
void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.w << "x" << s.h; }

// Runs each test once per screen size. Control() measures an object in screen pixels, and
// ExpectApartAndOnScreen() compares the measured rectangles with the screen and with each other.
class ScreenLayoutsTest : public ScreenTests::ScreenBootTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    // Set in the constructor, before the test body boots the game, so the screens are laid out for
    // this size from the start.
    ScreenLayoutsTest() { Engine::Screen::SetSize(GetParam().w, GetParam().h); }
    // The screen size is global, so it is put back for tests that run later in the same process.
    ~ScreenLayoutsTest() override { Engine::Screen::SetSize(1080, 1920); }

    // Returns the path along with the rectangle, so a failure can name the control. In() throws on
    // an unknown path, so a renamed object fails the test instead of dropping out of it.
    template <class W>
    std::pair<std::string, Engine::Rect> Control(const std::string& path) {
        auto* rt = In<W>(path).template GetComponent<Engine::RectTransform>();
        // Refreshed first, so that the rectangle read next belongs to the current layout.
        rt->RefreshLayout();
        return {path, rt->ScreenRect()};
    }
    // Edges may be off by half a pixel, which absorbs rounding from scaling. The checks are
    // EXPECTs, so one run reports all clashes. Pass no container together with its own children:
    // they would count as covering each other.
    void ExpectApartAndOnScreen(const std::vector<std::pair<std::string, Engine::Rect>>& controls) {
        const float w = static_cast<float>(GetParam().w), h = static_cast<float>(GetParam().h);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const auto& [name, r] = controls[i];
            EXPECT_GE(r.x, -0.5f) << name;
            EXPECT_GE(r.y, -0.5f) << name;
            EXPECT_LE(r.x + r.width, w + 0.5f) << name;
            EXPECT_LE(r.y + r.height, h + 0.5f) << name;
            // Starting at i + 1 compares each pair once and no control with itself; the twelve
            // menu controls make 66 pairs.
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const Engine::Rect& o = controls[j].second;
                // Two rectangles are apart if a gap exists on at least one axis. A control ending
                // at x = 150 is clear of one starting at 149.6, but not of one starting at 149
                // unless they are apart vertically.
                const bool apart = r.x + r.width <= o.x + 0.5f || o.x + o.width <= r.x + 0.5f ||
                                   r.y + r.height <= o.y + 0.5f || o.y + o.height <= r.y + 0.5f;
                EXPECT_TRUE(apart) << name << " covers " << controls[j].first;
            }
        }
    }
};

TEST_P(ScreenLayoutsTest, TheMenuControlsStayApartWithTheSettingsOpen) {
    BootToMenu();
    Btn<UI::UIPSettings>("SafeArea/SettingsBtn").Click();
    // Stops here if the column did not open, because measuring hidden buttons would prove nothing
    // about what the player sees.
    ASSERT_TRUE(In<UI::UIPSettings>("SafeArea/Opened").ActiveSelf());
    // The controls come from three separate entities shown at the same time: the settings, the
    // menu window and the level indicator.
    ExpectApartAndOnScreen({Control<UI::UIPSettings>("SafeArea/Opened/SoundBtn"), Control<UI::UIPSettings>("SafeArea/Opened/VibrationBtn"),
                            Control<UI::UIPSettings>("SafeArea/Opened/RateUsBtn"),Control<UI::UIWMain>("SafeArea/PlayButton"), Control<UI::UIWMain>("SafeArea/TabButtons/AttackTabBtn"),
                            Control<UI::UIWMain>("SafeArea/TabButtons/DefenceTabBtn"), Control<UI::UIWMain>("SafeArea/Tabs/AttackTab"),
                            Control<UI::UIWMain>("SafeArea/Health"), Control<UI::UIWMain>("SafeArea/TopBar/Money"),
                            Control<UI::UIWMain>("SafeArea/TopBar/Gems"), Control<UI::UIPSettings>("SafeArea/SettingsBtn"),
                            Control<UI::UIPLevelIndicator>("SafeArea/Plate")});
}

TEST_P(ScreenLayoutsTest, TheHudControlsStayApartWithTheAreaOpen) {
    BootToMenu();
    PlayRound();
    // Opens the upgrade area, so that its two upgrade buttons are measured where the player uses
    // them.
    Btn<UI::UIWGameplay>("SafeArea/Bottom/Buttons/AttackTabBtn").Click();
    Frames(2);
    const std::string top = "SafeArea/TopBar/";
    ExpectApartAndOnScreen({Control<UI::UIWGameplay>(top + "PauseBtn"), Control<UI::UIWGameplay>(top + "Money"),
                            Control<UI::UIWGameplay>(top + "Gems"), Control<UI::UIWGameplay>(top + "Wave"),
                            Control<UI::UIWGameplay>(top + "Health"), Control<UI::UIWGameplay>(top + "Speed"),
                            Control<UI::UIWGameplay>("SafeArea/Bottom/Buttons/AttackTabBtn"),
                            Control<UI::UIWGameplay>("SafeArea/Bottom/Buttons/ToggleBtn"),
                            Control<UI::UIWGameplay>("SafeArea/Bottom/Buttons/DefenceTabBtn"),
                            Control<UI::UIWGameplay>("SafeArea/Bottom/Area/AttackTab/Damage/UpgradeBtn"),
                            Control<UI::UIWGameplay>("SafeArea/Bottom/Area/AttackTab/FireRate/UpgradeBtn")});
}

TEST_P(ScreenLayoutsTest, ThePauseCardAndTheRoundEndStayApart) {
    BootToMenu();
    PlayRound();
    Btn<UI::UIWGameplay>("SafeArea/TopBar/PauseBtn").Click();
    Frames(3);
    ExpectApartAndOnScreen({Control<UI::UIPPausePanel>("SafeArea/Card/Title"), Control<UI::UIPPausePanel>("SafeArea/Card/CancelBtn"),
                            Control<UI::UIPPausePanel>("SafeArea/Card/MainMenuBtn")});
    // Back to the running round first; Return then loses it, which is why the lose design is
    // measured.
    Btn<UI::UIPPausePanel>("SafeArea/Card/CancelBtn").Click();
    Frames(3);
    Press(Engine::Key::Return);
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWRoundEnd"; }));
    ExpectApartAndOnScreen({Control<UI::UIWRoundEnd>("SafeArea/LoseVariant/LevelPlate"), Control<UI::UIWRoundEnd>("SafeArea/Summary"),
                            Control<UI::UIWRoundEnd>("SafeArea/ContinueButton")});
    // The round's leftover money is not shown beside its summary (it is reset to 80 at the menu).
    EXPECT_FALSE(In<UI::UIPMoneyIndicator>("SafeArea/Money").ActiveInHierarchy());
}

// The title's rectangle may be wider than its text, so the buttons are compared with the laid-out
// letters and not with the rectangle.
TEST_P(ScreenLayoutsTest, TheSettingsColumnLeavesTheTitlesLettersAndItsCaptionsFitTheirButtons) {
    BootToMenu();
    Btn<UI::UIPSettings>("SafeArea/SettingsBtn").Click();
    auto* titleRect = In<UI::UIWMain>("SafeArea/Title").GetComponent<Engine::RectTransform>();
    titleRect->RefreshLayout();
    const Engine::Rect local = titleRect->CachedRect();
    const Engine::Rect screen = titleRect->ScreenRect();
    const auto layout = In<UI::UIWMain>("SafeArea/Title").GetComponent<Engine::TextLabel>()->ComputeLayout(local);
    // Pixels per layout unit. With a title rectangle 800 units wide shown over 400 pixels the
    // scale is 0.5; letters 600 units wide then take 300 pixels and start 50 pixels in from its
    // left edge.
    const float scale = screen.width / local.width;
    const float lettersLeft = screen.x + (screen.width - layout.width * scale) * 0.5f;  // centred text
    const float lettersBottom = screen.y + (screen.height - layout.height * scale) * 0.5f;
    for (const char* button : {"SoundBtn", "VibrationBtn", "RateUsBtn"}) {
        const std::string path = std::string("SafeArea/Opened/") + button;
        const Engine::Rect r = Control<UI::UIPSettings>(path).second;
        // A button is clear if it ends left of the letters or below them. One beside the letters
        // on their right would be reported, as the column is expected on the left.
        EXPECT_TRUE(r.x + r.width <= lettersLeft + 0.5f || r.y + r.height <= lettersBottom + 0.5f) << button << " covers the title";
        auto* caption = In<UI::UIPSettings>(path + "/Caption").GetComponent<Engine::TextLabel>();
        auto* captionRect = caption->GetSceneObject().GetComponent<Engine::RectTransform>();
        captionRect->RefreshLayout();
        const auto fit = caption->ComputeLayout(captionRect->CachedRect());
        // Both widths are in layout units, so no scale is needed. The 8 units are the total spare
        // width: a caption rectangle of 120 allows text up to 112.
        EXPECT_LE(fit.width, captionRect->CachedRect().width - 8) << button << "'s caption runs to the button's edge";
    }
}

// Two portrait and two landscape sizes, so the four tests make 16 runs. Test names may hold only
// letters, digits and underscores, which "1080x1920" satisfies, and each size must be listed once
// to keep them unique.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutsTest,
                         ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1080, 2340}, ScreenSize{960, 540}, ScreenSize{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
