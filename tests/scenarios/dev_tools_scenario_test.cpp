// The balance editor inside the running game: an edit is what the next wave spawns and what the next
// upgrade costs.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text_label.h"
#include "framework/ui/ui_manager.h"
#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/components/c_bot.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/level_data.h"
#include "game/screens/ui_dev_balance_enemy_item.h"
#include "game/screens/ui_dev_balance_panel.h"
#include "game/screens/ui_dev_balance_player_item.h"
#include "game/screens/ui_dev_balance_player_tab.h"
#include "game/screens/ui_dev_balance_tab.h"
#include "game/screens/ui_player_stat_element.h"
#include "game/screens/uiw_gameplay.h"
#include "tests/scenarios/boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;
using namespace Oskerra::Quorrin::UI;

// Helpers for reaching the balance editor's widgets in the booted game's UI tree and typing into
// them. The test then follows two edited values, 333 and 7, into a spawned bot and an upgrade's
// label.
class DevToolsScenario : public Scenarios::BootTest {
protected:
    // Returns the first T under the UI manager, or nullptr if there is none. An empty name accepts
    // any object. Passing true includes inactive objects, so a hit is not necessarily on screen.
    template <class T>
    T* FindInUi(const std::string& name = "") {
        for (auto* c : Ui()->GetSceneObject().GetComponentsInChildren<T>(true))
            if (name.empty() || c->GetSceneObject().Name() == name) return c;
        return nullptr;
    }
    // Types as a user would: focus the field, change the text, leave the field. The row must have
    // an InputField beneath it.
    template <class Row>
    static void Enter(Row* row, const std::string& text) {
        auto* input = row->GetSceneObject().template GetComponentInChildren<Engine::InputField>();
        input->ActivateInputField();
        input->SetText(text);
        input->DeactivateInputField();
    }
};

TEST_F(DevToolsScenario, AnEditIsWhatTheNextWaveSpawnsAndWhatTheNextUpgradeCosts) {
    // Both flags must be in the store before Boot: with a fresh store the game starts straight in
    // a round, and the wait for UIWMain would not be met.
    Store().SetInt("TutorialCompleted", 1);
    Store().SetInt("TutorialMenuCompleted", 1);
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }));
    // The developer button panel is created after the UI manager, a few frames after the menu.
    UIDevBalancePanel* panel = nullptr;
    // The predicate assigns `panel` on each poll, so when the wait succeeds the pointer is already
    // set.
    ASSERT_TRUE(StepUntil([&] { return (panel = FindInUi<UIDevBalancePanel>()) != nullptr; }, 3))
        << "the balance editor ships with the menu in development builds";
    panel->Show();
    Frames(1);

    auto* waves = FindInUi<UIDevBalanceTab>();
    ASSERT_NE(waves, nullptr);
    UIDevBalanceEnemyItem* health = nullptr;
    for (auto* row : waves->Items())
        if (row->Type() == UIDevBalanceEnemyEnum::RegularEnemyHealth) health = row;
    ASSERT_NE(health, nullptr);
    // The first bot's maximum health is compared with this same number further down, after the
    // round has started.
    Enter(health, "333");

    // The switch has to come before the search below, which picks the player tab by its active
    // state.
    panel->SetTab(UIDevBalanceTabEnum::Player);
    UIDevBalancePlayerTab* roundTable = nullptr;
    // The search also returns inactive tabs, so ActiveSelf picks the one the panel is showing.
    for (auto* tab : Ui()->GetSceneObject().GetComponentsInChildren<UIDevBalancePlayerTab>(true))
        if (tab->GetSceneObject().ActiveSelf()) roundTable = tab;
    ASSERT_NE(roundTable, nullptr);
    roundTable->SetLevel(1);  // the in-round row the first Damage purchase costs
    UIDevBalancePlayerItem* price = nullptr;
    for (auto* row : roundTable->Items())
        if (row->Type() == UIDevBalancePlayerEnum::DamagePrice) price = row;
    ASSERT_NE(price, nullptr);
    Enter(price, "7");
    panel->Hide();

    // The returned task is dropped, and the start of the round is observed by polling
    // RoundIsActive. The edits were entered before this point, so the round is launched with them
    // in place.
    Game()->LaunchRound().Forget();
    ASSERT_TRUE(StepUntil([this] { return Game()->RoundIsActive; }));
    Core::LevelData* level = WorldManager()->CurrentLevel.Value().Get();
    ASSERT_NE(level, nullptr);
    // A round can be active before its first bot exists, and front() needs a non-empty list.
    ASSERT_TRUE(StepUntil([&] { return !level->BotSpawner()->SpawnedBots().empty(); }, 3));
    Components::CBot* first = level->BotSpawner()->SpawnedBots().front();
    EXPECT_FLOAT_EQ(first->Health()->MaxHp.Value(), 333.0f);

    // Open the attack tab of the bottom area, where the in-round Damage upgrade is.
    for (auto* button : Ui()->GetSceneObject().GetComponentsInChildren<Engine::Button>(true))
        if (button->GetSceneObject().Name() == "AttackTabBtn" && button->GetSceneObject().GetComponentInParent<UIWGameplay>(true)) button->Click();
    // Gives the tab click time to take effect before ActiveInHierarchy is checked.
    Frames(2);
    // The name "Damage" alone is not enough, since the main menu has an upgrade with that name
    // too; the UIWGameplay parent selects the in-round one.
    UIPlayerStatElement* damage = nullptr;
    for (auto* element : Ui()->GetSceneObject().GetComponentsInChildren<UIPlayerStatElement>(true))
        if (element->GetSceneObject().Name() == "Damage" && element->GetSceneObject().GetComponentInParent<UIWGameplay>(true)) damage = element;
    ASSERT_NE(damage, nullptr);
    ASSERT_TRUE(damage->GetSceneObject().ActiveInHierarchy());
    // Collects the labels' texts for the failure message. The price is matched as a whole label,
    // so "17" or "70" would not count as 7.
    std::string labels;
    bool shown = false;
    for (auto* label : damage->GetSceneObject().GetComponentsInChildren<Engine::TextLabel>(true)) {
        labels += " '" + label->Text() + "'";
        if (label->Text() == "7") shown = true;
    }
    EXPECT_TRUE(shown) << "the in-round Damage upgrade should cost 7; its labels:" << labels;
}

}  // namespace
