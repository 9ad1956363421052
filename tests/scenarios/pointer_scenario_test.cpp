// The game played with a mouse: pointer presses reach the screens' buttons once the start fade is
// over.
#include <gtest/gtest.h>

#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/uip_settings.h"
#include "game/screens/uiw_gameplay.h"
#include "game/screens/uiw_main.h"
#include "tests/scenarios/boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;

// Drives the UI through injected pointer input instead of Button::Click, so screen position, the
// fade layer and the input path all take part in the result.
class PointerScenario : public Scenarios::BootTest {
protected:
    // Returns the first button of that name under `window`, inactive ones included, or nullptr.
    Engine::Button* ButtonIn(Engine::Behaviour* window, const std::string& name) {
        for (auto* b : window->GetSceneObject().GetComponentsInChildren<Engine::Button>(true))
            if (b->GetSceneObject().Name() == name) return b;
        return nullptr;
    }
    // A press and release at the middle of the button's rectangle on screen, as a mouse does.
    void ClickAt(Engine::Button* button) {
        // The cast is unchecked: the button's transform must be a RectTransform. A rectangle at x
        // 100 with width 40 is pressed at x 120.
        const Engine::Rect r = static_cast<Engine::RectTransform&>(button->GetTransform()).ScreenRect();
        const Engine::Vec2 p{r.x + r.width / 2, r.y + r.height / 2};
        // Press and release are injected with a frame between them so that the game sees two
        // separate states. The two frames afterwards let the click's effects happen before the
        // caller looks.
        Engine::Input::InjectPointer(0, p, true);
        Frames(1);
        Engine::Input::InjectPointer(0, p, false);
        Frames(2);
    }
};

TEST_F(PointerScenario, AMousePressOnPlayStartsARoundAndOnTheAttackTabOpensTheBottomArea) {
    Store().SetInt("TutorialCompleted", 1);
    Store().SetInt("TutorialMenuCompleted", 1);
    ASSERT_TRUE(Boot());
    // The menu window is current before the start fade has finished, and a press made while the
    // fade catches input would not reach the button, so both conditions are awaited.
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain" && !Ui()->FadeCatchesInput(); }));
    auto* menu = Ui()->ResolveUIEntity<UI::UIWMain>();
    ASSERT_NE(menu, nullptr);
    // The settings fold-out opens under the mouse too.
    auto* settings = Ui()->ResolveUIEntity<UI::UIPSettings>();
    ASSERT_NE(settings, nullptr);
    ClickAt(ButtonIn(settings, "SettingsBtn"));
    // "Opened" is the fold-out's content. It is looked up with inactive objects included, so a
    // failed press shows up as an inactive object and not as a missing one.
    Engine::SceneObject* opened = nullptr;
    for (auto* t : settings->GetSceneObject().GetComponentsInChildren<Engine::RectTransform>(true))
        if (t->GetSceneObject().Name() == "Opened") opened = &t->GetSceneObject();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->ActiveSelf()) << "the press on the settings button did not open the fold-out";

    Engine::Button* play = ButtonIn(menu, "PlayButton");
    ASSERT_NE(play, nullptr);
    ClickAt(play);
    ASSERT_TRUE(StepUntil([this] { return Game()->RoundIsActive; }, 5)) << "the press on PLAY did not start a round";

    // Starting the round can bring the fade back, so the test waits for it again before the next
    // press.
    ASSERT_TRUE(StepUntil([this] { return !Ui()->FadeCatchesInput(); }, 5)) << "the fade layer still catches input";
    auto* hud = Ui()->ResolveUIEntity<UI::UIWGameplay>();
    ASSERT_NE(hud, nullptr);
    Engine::Button* attack = ButtonIn(hud, "AttackTabBtn");
    ASSERT_NE(attack, nullptr);
    ClickAt(attack);
    // As with the fold-out, "Area" is found whether or not it is active, and ActiveSelf then tells
    // whether the press opened it.
    Engine::SceneObject* area = nullptr;
    for (auto* t : hud->GetSceneObject().GetComponentsInChildren<Engine::RectTransform>(true))
        if (t->GetSceneObject().Name() == "Area") area = &t->GetSceneObject();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->ActiveSelf()) << "the press on ATTACK did not open the bottom area";
}

}  // namespace
