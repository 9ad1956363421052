// The screens on the real content: a whole loop clicked through the UI, the HUD texts, and both
// tutorials played from a fresh store.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "framework/managers/managers.h"
#include "game/app/app_core.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/time_controller.h"
#include "game/gameplay/wave_controller.h"
#include "game/presentation/mtutorial.h"
#include "game/screens/uiw_gameplay.h"
#include "game/screens/uiw_main.h"
#include "game/screens/uiw_round_end.h"
#include "tests/scenarios/boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;
using Scenarios::BootTest;

// Drives the real screens the way a player would: widgets are looked up by window type and path,
// clicked through their Button and read through their TextLabel, then compared with the saved
// data, the level and the store. Each test seeds the store before Boot(), because the seeded
// tutorial flags and balances decide which screen and step the game starts in.
class ScreensTest : public BootTest {
protected:
    // Finds a widget by its path below the window W. The scene is searched first and the UI
    // manager is asked only when that finds nothing. A missing window or path throws, so a renamed
    // widget fails the test at the lookup instead of through a null pointer.
    template <class W>
    Engine::SceneObject& In(const std::string& path) {
        W* window = World().FindObjectOfType<W>();
        if (!window) window = Ui()->ResolveUIEntity<W>();
        if (!window) throw Engine::NullReferenceError("no window");
        Engine::Transform* t = window->GetTransform().Find(path);
        if (!t) throw Engine::KeyNotFoundError(path);
        return t->GetSceneObject();
    }
    // The extra "template" keyword is required: the result of In<W> depends on W, so without it
    // the "<" after GetComponent would parse as less-than.
    template <class W>
    Engine::Button& Btn(const std::string& path) { return *In<W>(path).template GetComponent<Engine::Button>(); }
    template <class W>
    std::string Text(const std::string& path) { return In<W>(path).template GetComponent<Engine::TextLabel>()->Text(); }
    Core::LevelData* Level() { return WorldManager()->CurrentLevel.Value().Get(); }
    AppManagers::MTutorial* Tutorial() { return Trevalo::Core::ManagersCore::Managers::Resolve<AppManagers::MTutorial>(); }
    // A hint counts as shown only when it is active and its fade-in has practically finished.
    // During the fade the object is already active but this still returns false, so callers let
    // some time pass first.
    bool HintShown(const std::string& path) {
        Engine::SceneObject& o = In<UI::UIWGameplay>(path);
        return o.ActiveSelf() && o.GetComponent<Engine::CanvasGroup>()->Alpha() > 0.99f;
    }
};

// The first prefix is for paths in UIWMain, the other two for UIWGameplay. Both windows have an
// AttackTab, so the prefix has to match the window type passed to the helper.
const std::string kMenuTabs = "SafeArea/Tabs";
const std::string kArea = "SafeArea/Bottom/Area";
const std::string kButtons = "SafeArea/Bottom/Buttons";

TEST_F(ScreensTest, AWholeLoopThroughTheButtonsKeepsTheBalancesRight) {
    Store().SetInt("TutorialCompleted", 1);
    Store().SetInt("TutorialMenuCompleted", 1);
    // Differs from the 80 expected below on purpose: had the menu kept the stored money, the check
    // would read 5.
    Store().SetInt("Money", 5);
    Store().SetInt("Gems", 60);
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }));
    Frames(2);
    EXPECT_EQ(Data()->Money.Value(), 80);  // reset at every show of the menu
    EXPECT_EQ(Text<UI::UIWMain>("SafeArea/TopBar/Money/Amount"), "80");
    EXPECT_EQ(Text<UI::UIWMain>("SafeArea/TopBar/Gems/Amount"), "60");
    EXPECT_TRUE(In<UI::UIWMain>(kMenuTabs + "/AttackTab").ActiveInHierarchy());  // tutorial done: attack open

    // A menu upgrade paid in gems.
    Engine::Button& dmg = Btn<UI::UIWMain>(kMenuTabs + "/AttackTab/Damage/UpgradeBtn");
    // Read before the click, so the expected balance is based on the price the player saw,
    // whatever the label shows after the purchase.
    const int menuPrice = std::stoi(Text<UI::UIWMain>(kMenuTabs + "/AttackTab/Damage/UpgradeBtn/Cost"));
    ASSERT_TRUE(dmg.IsInteractable());
    dmg.Click();
    EXPECT_EQ(Data()->Gems.Value(), 60 - menuPrice);
    EXPECT_EQ(Data()->PlayerLvlDmg.Value(), 1);

    Btn<UI::UIWMain>("SafeArea/PlayButton").Click();
    ASSERT_TRUE(StepUntil([this] { return Game()->RoundIsActive; }));
    Frames(3);
    EXPECT_EQ(CurrentWindowName(), "UIWGameplay");
    EXPECT_EQ(Text<UI::UIWGameplay>("SafeArea/TopBar/Wave/Text"), "Wave 1");
    EXPECT_EQ(Text<UI::UIWGameplay>("SafeArea/TopBar/Speed/Value"), "1x");

    // Open the attack tab and buy the in-round damage upgrade with money.
    Btn<UI::UIWGameplay>(kButtons + "/AttackTabBtn").Click();
    Frames(1);
    ASSERT_TRUE(In<UI::UIWGameplay>(kArea + "/AttackTab").ActiveInHierarchy());
    const int roundPrice = std::stoi(Text<UI::UIWGameplay>(kArea + "/AttackTab/Damage/UpgradeBtn/Cost"));
    // No frame runs between this read and the check after the click, so nothing the round does per
    // frame can change the difference.
    const int moneyBefore = Data()->Money.Value();
    Btn<UI::UIWGameplay>(kArea + "/AttackTab/Damage/UpgradeBtn").Click();
    EXPECT_EQ(Data()->Money.Value(), moneyBefore - roundPrice);
    EXPECT_EQ(Level()->PlayerLvlDmg.Value(), 1);
    // Taken before the round ends, as a lower bound for the gems back in the menu. The end of the
    // round may add some but must not take any away.
    const int gemsInRound = Data()->Gems.Value();

    // Return ends the round as a loss, which is why the lose variant is read next and the win
    // variant must be inactive.
    Press(Engine::Key::Return);
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWRoundEnd"; }));
    EXPECT_EQ(Text<UI::UIWRoundEnd>("SafeArea/LoseVariant/LevelPlate/LevelText"), "LEVEL 1");
    EXPECT_FALSE(In<UI::UIWRoundEnd>("SafeArea/WinVariant").ActiveSelf());

    Btn<UI::UIWRoundEnd>("SafeArea/ContinueButton").Click();
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }, 3));
    Frames(2);
    EXPECT_EQ(Data()->Money.Value(), 80);
    EXPECT_GE(Data()->Gems.Value(), gemsInRound);  // gems won in the round are kept
    // Still 1 although damage was bought twice: the menu purchase raised the saved level, the
    // in-round one only the level's own counter. A leak from the round into the saved data would
    // give 2.
    EXPECT_EQ(Data()->PlayerLvlDmg.Value(), 1);
}

TEST_F(ScreensTest, TheHudShowsHealthWavesAndGameSpeedAsWritten) {
    Store().SetInt("TutorialCompleted", 1);
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }));
    Btn<UI::UIWMain>("SafeArea/PlayButton").Click();
    ASSERT_TRUE(StepUntil([this] { return Game()->RoundIsActive; }));
    Frames(3);
    Components::CHealth* health = Level()->Player()->Health();
    auto* fill = In<UI::UIWGameplay>("SafeArea/TopBar/Health/Fill").GetComponent<Engine::Image>();
    struct Case { float current, max; const char* text; float fill; };
    // Health below zero is clamped: -5 of 200 reads "0/200" with an empty bar. Fractions are cut
    // off, not rounded, so 99.9 reads "99", while the bar keeps the exact share, 99.9 / 150 =
    // 0.666.
    for (Case c : {Case{-5, 200, "0/200", 0}, Case{99.9f, 150, "99/150", 99.9f / 150}, Case{150, 150, "150/150", 1}}) {
        health->MaxHp = c.max;
        // The label and the bar are read without stepping a frame, so the HUD has to react to the
        // value change itself and not to a later update.
        health->CurrentHp = c.current;
        EXPECT_EQ(Text<UI::UIWGameplay>("SafeArea/TopBar/Health/Text"), c.text);
        EXPECT_NEAR(fill->FillAmount(), c.fill, 1e-5f);
    }
    // The wave index counts from zero and the label from one, so 2 reads "Wave 3".
    Level()->WaveController()->CurrentWave = 2;
    EXPECT_EQ(Text<UI::UIWGameplay>("SafeArea/TopBar/Wave/Text"), "Wave 3");
    // Level 0 comes last because the round already starts at "1x": only after a higher speed does
    // the check prove that the label changes back.
    for (auto [lvl, text] : {std::pair{1, "1.5x"}, std::pair{2, "2x"}, std::pair{0, "1x"}}) {
        Level()->TimeController()->TimeScaleLvl = lvl;
        EXPECT_EQ(Text<UI::UIWGameplay>("SafeArea/TopBar/Speed/Value"), text);
    }
}

TEST_F(ScreensTest, TheInRoundTutorialRunsItsNineStepsFromAFreshStore) {
    ASSERT_TRUE(Boot());
    // A fresh store leads straight into a round, with no click on Play. Game() is checked for null
    // because the condition is polled from the start of the boot.
    ASSERT_TRUE(StepUntil([this] { return Game() && Game()->RoundIsActive; }));
    // Before step 0 the bottom controls, pause and speed are hidden.
    EXPECT_FALSE(In<UI::UIWGameplay>("SafeArea/Bottom").ActiveSelf());
    EXPECT_FALSE(In<UI::UIWGameplay>("SafeArea/TopBar/PauseBtn").ActiveSelf());
    EXPECT_FALSE(In<UI::UIWGameplay>("SafeArea/TopBar/Speed").ActiveSelf());
    Seconds(1.7f);
    EXPECT_EQ(Tutorial()->CurrentStep.Value(), 0);
    EXPECT_TRUE(In<UI::UIWGameplay>("SafeArea/Bottom").ActiveSelf());
    EXPECT_TRUE(HintShown("SafeArea/Hints/Hint0"));

    // One kill must not be enough; the step moves on at the second.
    Level()->KillCounter = 1;
    Frames(3);
    EXPECT_EQ(Tutorial()->CurrentStep.Value(), 0);
    Level()->KillCounter = 2;  // the trigger
    Frames(3);
    ASSERT_EQ(Tutorial()->CurrentStep.Value(), 1);
    // Being active is enough here, since the fade-in may still be running after three frames.
    EXPECT_TRUE(HintShown("SafeArea/Hints/Hint1") || In<UI::UIWGameplay>("SafeArea/Hints/Hint1").ActiveSelf());
    // Step 1 needs no click: it runs out while game time still flows, and step 2 then stops the
    // clock.
    Seconds(2.6f);
    Frames(3);
    ASSERT_EQ(Tutorial()->CurrentStep.Value(), 2);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    Seconds(0.3f);
    EXPECT_FALSE(In<UI::UIWGameplay>("SafeArea/Hints/Hint1").ActiveSelf());  // faded out in real time
    EXPECT_TRUE(HintShown("SafeArea/Hints/Hint2"));  // faded in while game time stands still

    const double frozenAt = Engine::Time::GameTime();
    // Each button is paired with the step its click must lead to, starting from step 2. The order
    // matters: each upgrade button sits in the tab that the click before it opens.
    const std::pair<std::string, int> clicks[] = {{kButtons + "/AttackTabBtn", 3},
                                                  {kArea + "/AttackTab/Damage/UpgradeBtn", 4},
                                                  {kButtons + "/DefenceTabBtn", 5},
                                                  {kArea + "/DefenceTab/Hp/UpgradeBtn", 6}};
    for (const auto& [path, next] : clicks) {
        Engine::Button& b = Btn<UI::UIWGameplay>(path);
        ASSERT_TRUE(b.IsInteractable()) << path;
        b.Click();
        Frames(3);
        ASSERT_EQ(Tutorial()->CurrentStep.Value(), next) << path;
        // Reaching step 6 lets time run again, so the frozen-clock checks below no longer apply.
        if (next == 6) break;
        EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
        Seconds(0.3f);
        EXPECT_DOUBLE_EQ(Engine::Time::GameTime(), frozenAt);  // bots and timers stand still
    }
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Level()->Player()->Health()->CurrentHp.Value() == Level()->Player()->Health()->MaxHp.Value());

    // Step 6 ends by itself after 3 s, step 7 starts 5 s later with the area open: hint 8.
    Seconds(3.2f);
    // The step number changes before the step's controls appear: pause is still hidden now and
    // visible only after the further 5.2 s.
    EXPECT_EQ(Tutorial()->CurrentStep.Value(), 7);
    EXPECT_FALSE(In<UI::UIWGameplay>("SafeArea/TopBar/PauseBtn").ActiveSelf());
    Seconds(5.2f);
    EXPECT_TRUE(In<UI::UIWGameplay>("SafeArea/TopBar/PauseBtn").ActiveSelf());
    EXPECT_TRUE(In<UI::UIWGameplay>("SafeArea/TopBar/Speed").ActiveSelf());
    EXPECT_TRUE(In<UI::UIWGameplay>("SafeArea/Hints/Hint8").ActiveSelf());
    EXPECT_FALSE(In<UI::UIWGameplay>("SafeArea/Hints/Hint7").ActiveSelf());
    EXPECT_FALSE(Data()->TutorialCompleted.Value());

    Btn<UI::UIWGameplay>("SafeArea/TopBar/Speed/Next").Click();
    Frames(3);
    EXPECT_EQ(Tutorial()->CurrentStep.Value(), 8);
    EXPECT_TRUE(Data()->TutorialCompleted.Value());
    // The default of -1 tells a flag that was never written apart from a stored 0.
    EXPECT_EQ(Store().GetInt("TutorialCompleted", -1), 1);
    EXPECT_EQ(Level()->TimeController()->TimeScaleLvl.Value(), 1);  // the click also raised the speed
    Seconds(0.3f);
    EXPECT_FALSE(In<UI::UIWGameplay>("SafeArea/Hints/Hint8").ActiveSelf());
}

TEST_F(ScreensTest, TheMenuTutorialStartsItsSecondStepTwiceAndCompletesAfterThreeFrames) {
    // Only the in-round tutorial is marked done, so the game opens the menu with the menu tutorial
    // still at step 0.
    Store().SetInt("TutorialCompleted", 1);
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }));
    Frames(2);
    int starts1 = 0;
    // Counts only the starts announced while the current step is 1. Subscribing before the tab
    // click is essential, or the first of the two starts would be missed.
    auto watch = Tutorial()->StartCurrentStep.Subscribe([&] { if (Tutorial()->CurrentStep.Value() == 1) ++starts1; });
    EXPECT_EQ(Tutorial()->CurrentStep.Value(), 0);
    EXPECT_FALSE(In<UI::UIWMain>(kMenuTabs + "/AttackTab").ActiveSelf());  // no tab open before the tutorial
    Seconds(0.3f);
    EXPECT_TRUE(In<UI::UIWMain>("SafeArea/Hints/Hint0").ActiveSelf());

    Btn<UI::UIWMain>("SafeArea/TabButtons/AttackTabBtn").Click();
    EXPECT_TRUE(In<UI::UIWMain>(kMenuTabs + "/AttackTab").ActiveSelf());  // the click still opens the tab
    Frames(2);
    EXPECT_EQ(Tutorial()->CurrentStep.Value(), 1);
    EXPECT_EQ(starts1, 1);
    EXPECT_FALSE(Data()->TutorialMenuCompleted.Value());
    // The third frame brings both the second start of step 1 and the completed flag, before the
    // player has clicked the upgrade that the step asks for.
    Frames(1);
    EXPECT_EQ(starts1, 2);
    EXPECT_TRUE(Data()->TutorialMenuCompleted.Value());

    // One click on the fire-rate upgrade completes step 1 through both watches.
    Btn<UI::UIWMain>(kMenuTabs + "/AttackTab/FireRate/UpgradeBtn").Click();
    EXPECT_EQ(Data()->PlayerLvlFireRate.Value(), 1);
    Frames(3);
    // Both watches advance the step for the same click, so it goes from 1 to at least 3. The upper
    // bound of 5 after three more seconds catches a step that keeps climbing.
    EXPECT_GE(Tutorial()->CurrentStep.Value(), 3);
    Seconds(3);
    EXPECT_LE(Tutorial()->CurrentStep.Value(), 5);
    EXPECT_FALSE(In<UI::UIWMain>("SafeArea/Hints/Hint1").ActiveSelf());
    // The callback writes to the local starts1 by reference, so the subscription must end before
    // the test returns.
    watch.Dispose();
}

}  // namespace
