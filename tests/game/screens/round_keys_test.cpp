// The keys that end a round at once (Space wins, Return loses): they count only where the developer
// tools are allowed, and never while a text field takes the keyboard, including the Return that ends
// its edit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "game/config/dev_config.h"
#include "game/config/dev_tools.h"
#include "game/screens/ui_dev_balance_panel.h"
#include "game/screens/uip_dev_button.h"
#include "tests/game/screens/screen_boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;
using Configs::DevTools;

struct RuleCase {
    const char* name;
    bool developmentBuild;
    bool devSwitch;
    bool textInputActive;
    bool armed;
};

class RoundKeysRuleTest : public Testing::EngineTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RoundKeysRuleTest, FollowsTheBuildTheSwitchAndTheKeyboardFocus) {
    const RuleCase& c = GetParam();
    auto dev = std::make_unique<Configs::DevConfig>();
    dev->EnableDevPanel = c.devSwitch;
    EXPECT_EQ(DevTools::RoundKeysArmed(DevTools::Allowed(c.developmentBuild, dev.get()), c.textInputActive), c.armed);
}

INSTANTIATE_TEST_SUITE_P(Builds, RoundKeysRuleTest,
                         ::testing::Values(RuleCase{"ReleaseBuildIgnoresThem", false, false, false, false},
                                           RuleCase{"ReleaseBuildWithTheDeveloperSwitch", false, true, false, true},
                                           RuleCase{"DevelopmentBuild", true, false, false, true},
                                           RuleCase{"DevelopmentBuildWhileAFieldIsEdited", true, false, true, false},
                                           RuleCase{"SwitchOnWhileAFieldIsEdited", false, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoundKeysRuleTest, WithoutADevConfigOnlyADevelopmentBuildAllowsThem) {
    EXPECT_FALSE(DevTools::Allowed(false, nullptr));
    EXPECT_TRUE(DevTools::Allowed(true, nullptr));
}

class RoundKeysTest : public ScreenTests::ScreenBootTest {
protected:
    /// Opens the balance editor over the running round and starts editing its first row.
    Engine::InputField& EditFirstBalanceRow() {
        Btn<UI::UIPDevButton>("BalanceButton").Click();
        Frames(2);
        auto* panel = World().FindObjectOfType<UI::UIDevBalancePanel>();
        EXPECT_NE(panel, nullptr);
        auto fields = panel->GetSceneObject().GetComponentsInChildren<Engine::InputField>();
        EXPECT_FALSE(fields.empty());
        Engine::InputField& field = *fields.front();
        field.ActivateInputField();
        Frames(1);
        return field;
    }
};

TEST_F(RoundKeysTest, ReturnThatConfirmsAValueLeavesTheRoundRunning) {
    BootToMenu();
    PlayRound();
    Engine::InputField& field = EditFirstBalanceRow();
    ASSERT_TRUE(field.IsFocused());
    ASSERT_TRUE(Engine::EventSystem::TextInputActiveNow());

    Press(Engine::Key::Space);  // typed into the field, not a win
    Frames(40);
    EXPECT_TRUE(Game()->RoundIsActive);
    EXPECT_EQ(CurrentWindowName(), "UIWGameplay");

    Press(Engine::Key::Return);  // ends the edit
    EXPECT_FALSE(field.IsFocused());
    Frames(40);
    EXPECT_TRUE(Game()->RoundIsActive);
    EXPECT_EQ(CurrentWindowName(), "UIWGameplay");

    // With no field focused the development build still ends the round on Return.
    Press(Engine::Key::Return);
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWRoundEnd"; }));
    EXPECT_FALSE(Game()->RoundIsActive);
}

}  // namespace
