// The sample hyper-casual screen set from content: the kit's manager finds its five screens by
// name, and the settings pop-up works through the click wiring of its legacy buttons.
#include <gtest/gtest.h>

#include "engine/assets/asset_database.h"
#include "engine/assets/content_root.h"
#include "engine/platform/platform.h"
#include "game/legacy_ui/hyper_casual/ui_manager.h"
#include "game/legacy_ui/hyper_casual/ui_settings_view.h"
#include "game/legacy_ui/ui_base_canvas.h"
#include "game/legacy_ui/ui_button.h"
#include "tests/support/engine_test.h"

namespace {

using namespace Oskerra::Quorrin::FrameworkUI;

class HyperCasualTest : public Testing::EngineTest {
protected:
    // The screens are instantiated anew for each test, so a pop-up left open or a muted sound does
    // not reach the next one.
    HyperCasualTest() {
        Engine::ContentRoot::Set("");
        // Catches links before they leave the process: each URL is recorded in opened, and
        // returning true reports it as handled.
        runtime.Service<Engine::Platform>().SetUrlHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        auto& db = runtime.Service<Engine::AssetDatabase>();
        ui = World().Instantiate(&db.LoadTemplate("legacy_ui/HyperCasualUI.json"));
        manager = ui->GetComponent<HyperCasual::UIManager>();
        settings = ui->GetComponentInChildren<HyperCasual::UISettingsView>(true);
    }
    // Returns the first button whose object has this name, and throws with the name if there is
    // none, so callers can click the result without a null check.
    UIButton* ButtonNamed(const std::string& name) {
        for (UIButton* b : ui->GetComponentsInChildren<UIButton>(true))
            if (b->GetSceneObject().Name() == name) return b;
        throw Engine::KeyNotFoundError(name);
    }
    Engine::SceneObject* ui = nullptr;
    HyperCasual::UIManager* manager = nullptr;
    HyperCasual::UISettingsView* settings = nullptr;
    std::vector<std::string> opened;
};

TEST_F(HyperCasualTest, TheManagerFindsItsScreensByNameAndInitialisesEveryButton) {
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Screens().size(), 5u);
    ASSERT_NE(manager->SettingsCanvas(), nullptr);
    // The name has to match the content letter for letter, because the manager looks its screens
    // up by name.
    EXPECT_EQ(manager->SettingsCanvas()->GetSceneObject().Name(), "SettungsCanvas");
    for (UIBaseCanvas* s : {manager->MainMenuCanvas(), manager->LevelFailedCanvas(), manager->LevelPassedCanvas(), manager->BonusGiftCanvas()})
        EXPECT_NE(s, nullptr);
    for (UIButton* b : ui->GetComponentsInChildren<UIButton>(true)) EXPECT_TRUE(b->IsInit()) << b->GetSceneObject().Name();
}

TEST_F(HyperCasualTest, TheSettingsPopUpOpensFlipsItsSoundIconOpensTheLinksAndHides) {
    // Canvas and view are both expected to be active straight after the click, before any frame
    // has run.
    ButtonNamed("SettingsButton")->Click();
    EXPECT_TRUE(manager->SettingsCanvas()->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(settings->GetSceneObject().ActiveSelf());
    Seconds(1);
    // Two clicks switch mute on and off again, which shows that the button toggles.
    ButtonNamed("SoundButton")->Click();
    EXPECT_TRUE(settings->IsMute());
    ButtonNamed("SoundButton")->Click();
    EXPECT_FALSE(settings->IsMute());
    ButtonNamed("TermsButton")->Click();
    ButtonNamed("PrivacyButton")->Click();
    // Compares the whole list, so a link opened twice, left out or opened in the wrong order
    // fails.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://quorrin.example/terms", "https://quorrin.example/privacy"}));
    ButtonNamed("CloseButton")->Click();
    EXPECT_TRUE(settings->GetSceneObject().ActiveSelf());  // the hide animation runs first
    // One second has to outlast the hide animation; only after it are the view and its canvas
    // inactive.
    Seconds(1);
    EXPECT_FALSE(settings->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(manager->SettingsCanvas()->GetSceneObject().ActiveSelf());
}

}  // namespace
