// The settings fold-out on the menu: folded at every show, the sound and vibration switches with
// their icon colours, the volume sliders, and a template without a sound button.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "framework/managers/managers.h"
#include "game/presentation/msound.h"
#include "game/config/mdata.h"
#include "game/screens/uip_settings.h"
#include "game/screens/uiw_round_end.h"
#include "tests/game/screens/screen_boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;

// The icon colours set on the settings template.
const Engine::Color kEnabled{0.4f, 0.9f, 0.5f, 1};
const Engine::Color kDisabled{0.45f, 0.45f, 0.5f, 1};

// The helpers look objects up by path on every call instead of keeping pointers, so they work on
// whichever panel the current boot has.
class SettingsPanelTest : public ScreenTests::ScreenBootTest {
protected:
    // Reads the fold-out's own active flag, so a hidden parent window is not mistaken for a folded
    // panel.
    bool Unfolded() { return In<UI::UIPSettings>("SafeArea/Opened").ActiveSelf(); }
    void Click(const std::string& path) { Btn<UI::UIPSettings>("SafeArea/" + path).Click(); }
    Engine::Color Icon(const std::string& button) {
        return In<UI::UIPSettings>("SafeArea/Opened/" + button + "/Icon").GetComponent<Engine::Image>()->GetColor();
    }
    // A failed ASSERT here leaves only this helper, not the calling test, so the first failure
    // reported is the one to look at. The menu has to be the current window again before a test
    // clicks on its panel.
    void BackToMenuThroughARound() {
        PlayRound();
        Press(Engine::Key::Return);
        ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWRoundEnd"; }));
        Btn<UI::UIWRoundEnd>("SafeArea/ContinueButton").Click();
        ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }, 3));
        Frames(2);
    }
};

TEST_F(SettingsPanelTest, TheFoldOutStartsFoldedAtEveryShow) {
    BootToMenu();
    EXPECT_FALSE(Unfolded());
    // An odd number of clicks leaves the fold-out open, so the folded state after the round can
    // only come from the new show.
    for (bool expected : {true, false, true}) {
        Click("SettingsBtn");
        EXPECT_EQ(Unfolded(), expected);
    }
    BackToMenuThroughARound();
    EXPECT_FALSE(Unfolded());
    Click("SettingsBtn");  // one click opens it again: the flag was reset with the fold-out
    EXPECT_TRUE(Unfolded());
}

TEST_F(SettingsPanelTest, TheSwitchesFlipTheStoredSettingsAndTheIcons) {
    BootToMenu();
    Click("SettingsBtn");
    // The case holds a pointer to the live reactive value, so each read after a click sees the new
    // state rather than a copy.
    struct Case { const char* button; Engine::ReactiveValue<bool>* value; const char* key; };
    for (Case c : {Case{"SoundBtn", &Data()->SoundEnabled, "SoundEnabled"},
                   Case{"VibrationBtn", &Data()->VibrationEnabled, "VibrationEnabled"}}) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(c.value->Value());  // both start enabled
        EXPECT_EQ(Icon(c.button), kEnabled);
        Click(std::string("Opened/") + c.button);
        EXPECT_FALSE(c.value->Value());
        // The fallback of -1 tells a stored 0 apart from a key that was never written.
        EXPECT_EQ(Store().GetInt(c.key, -1), 0);
        EXPECT_EQ(Icon(c.button), kDisabled);
        Click(std::string("Opened/") + c.button);  // no throttle: a click right after flips back
        EXPECT_TRUE(c.value->Value());
        EXPECT_EQ(Icon(c.button), kEnabled);
    }
    // A value changed elsewhere shows on the icon too.
    Data()->VibrationEnabled = false;
    // No click is involved here: the icon follows the value itself, and the sound icon must not
    // move with it.
    EXPECT_EQ(Icon("VibrationBtn"), kDisabled);
    EXPECT_EQ(Icon("SoundBtn"), kEnabled);
}

TEST_F(SettingsPanelTest, WithoutASoundButtonVibrationsStillSwitch) {
    // The removed text includes its trailing comma, which keeps the remaining JSON valid. The
    // button object stays in the panel; only the reference to it is gone.
    BootFromPatchedContent("ui/panels/UIPSettings.json", "\"_soundButton\": \"#SafeArea/Opened/SoundBtn\",", "");
    BootToMenu();
    Click("SettingsBtn");
    ASSERT_TRUE(Unfolded());
    // The colour is recorded instead of compared with a constant, because without the binding
    // nothing sets it from the setting.
    const Engine::Color soundIcon = Icon("SoundBtn");
    Click("Opened/SoundBtn");
    EXPECT_TRUE(Data()->SoundEnabled.Value());  // the object is there but not bound
    // Written directly, since the click above has no effect on the setting; this shows that the
    // icon is not listening either.
    Data()->SoundEnabled = false;
    EXPECT_EQ(Icon("SoundBtn"), soundIcon);  // nor is its icon
    Click("Opened/VibrationBtn");
    EXPECT_FALSE(Data()->VibrationEnabled.Value());
    EXPECT_EQ(Icon("VibrationBtn"), kDisabled);
    // The remaining controls of the panel must still be set up when one reference is absent.
    EXPECT_TRUE(In<UI::UIPSettings>("SafeArea/Opened/RateUsBtn").ActiveInHierarchy());
    EXPECT_TRUE(Btn<UI::UIPSettings>("SafeArea/Opened/RateUsBtn").IsInteractable());
}

TEST_F(SettingsPanelTest, TheVolumeSlidersShowAndSetTheStoredVolumesUnderTheSoundSwitch) {
    BootToMenu();
    Click("SettingsBtn");
    auto slider = [this](const std::string& row) { return In<UI::UIPSettings>("SafeArea/Opened/Volumes/" + row + "/Slider").GetComponent<Engine::Slider>(); };
    auto label = [this](const std::string& row) { return Text<UI::UIPSettings>("SafeArea/Opened/Volumes/" + row + "/Value"); };
    // The sound manager keeps its own volumes and switches beside the stored ones, so the checks
    // below follow a change through both.
    auto* sound = Trevalo::Core::ManagersCore::Managers::Resolve<AppManagers::MSound>();
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(slider("Music")->Value(), 1.0f);
    EXPECT_EQ(label("Effects"), "100%");

    // Moving one slider reaches the stored value, the sound manager and the label, while the
    // effects volume stays at 1.
    slider("Music")->SetValue(0.5f);
    EXPECT_FLOAT_EQ(Data()->MusicVolume.Value(), 0.5f);
    EXPECT_FLOAT_EQ(sound->MusicVolume.Value(), 0.5f);
    EXPECT_FLOAT_EQ(sound->EffectsVolume.Value(), 1.0f);
    EXPECT_EQ(label("Music"), "50%");
    // Three steps down from 1.0 give 0.7, so one step is a tenth of the range.
    slider("Effects")->Step(-3);
    EXPECT_FLOAT_EQ(Data()->EffectsVolume.Value(), 0.7f);
    EXPECT_FLOAT_EQ(sound->EffectsVolume.Value(), 0.7f);
    EXPECT_EQ(label("Effects"), "70%");
    // A volume set elsewhere (a loaded store) moves its slider.
    Data()->MusicVolume = 0.25f;
    // This is the opposite direction, from stored value to slider. Both have to work without one
    // undoing the other.
    EXPECT_FLOAT_EQ(slider("Music")->Value(), 0.25f);
    EXPECT_EQ(label("Music"), "25%");

    // The switch mutes both and leaves the volumes as they are.
    Click("Opened/SoundBtn");
    // One click turns off both the sound and the music flag. The volumes keep the 0.25 and 0.7 set
    // above, so switching sound on again can bring them back.
    EXPECT_FALSE(sound->SoundEnabled.Value());
    EXPECT_FALSE(sound->MusicEnabled.Value());
    EXPECT_FLOAT_EQ(Data()->MusicVolume.Value(), 0.25f);
    EXPECT_FLOAT_EQ(Data()->EffectsVolume.Value(), 0.7f);
}

TEST_F(SettingsPanelTest, TheContrastSwitchFlipsTheColourBlindSafeSettingAndShowsIt) {
    BootToMenu();
    Click("SettingsBtn");
    EXPECT_FALSE(Data()->ColourBlindSafe.Value());
    // The off colour is sampled before the click, so the test needs no constant for it and can
    // check that a second click restores exactly this colour.
    const Engine::Color off = Icon("ContrastBtn");
    Click("Opened/ContrastBtn");
    EXPECT_TRUE(Data()->ColourBlindSafe.Value());
    EXPECT_NE(Icon("ContrastBtn"), off);
    // The sound switch has not been touched and starts enabled, which makes its icon a reference
    // for the on colour.
    EXPECT_EQ(Icon("ContrastBtn"), Icon("SoundBtn"));  // both on
    Click("Opened/ContrastBtn");
    EXPECT_FALSE(Data()->ColourBlindSafe.Value());
    EXPECT_EQ(Icon("ContrastBtn"), off);
}

}  // namespace
