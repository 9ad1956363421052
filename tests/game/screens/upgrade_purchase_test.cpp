// Buying upgrades through the real screens: the click throttles of both variants, buying with
// exactly enough, the last balance row, and the save after every purchase.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/config/mdata.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_player.h"
#include "game/screens/ui_player_stat_element.h"
#include "game/screens/uiw_gameplay.h"
#include "game/screens/uiw_main.h"
#include "tests/game/screens/screen_boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;
using UI::UIPlayerStatElement;
using UI::UIPlayerStatEnum;

// Object paths of the upgrade cards inside their windows. The tests append "/UpgradeBtn",
// "/UpgradeBtn/Cost" or "/Value" to reach the parts of a card.
const std::string kMenuDamage = "SafeArea/Tabs/AttackTab/Damage";
const std::string kRoundDamage = "SafeArea/Bottom/Area/AttackTab/Damage";
const std::string kRoundHp = "SafeArea/Bottom/Area/DefenceTab/Hp";

// Buys through the real buttons after a full boot. Menu purchases spend Gems and raise the level
// saved in MData, while round purchases spend Money and raise the level kept by the running round.
class UpgradePurchaseTest : public ScreenTests::ScreenBootTest {
protected:
    /// Clicks twice inside `window` (one purchase), then once just after it (a second purchase).
    void ExpectThrottled(Engine::Button& button, const std::function<int()>& level, float window) {
        const int before = level();
        button.Click();
        // With a window of 0.5 the clicks fall at 0, 0.3 and 0.6 seconds. The third comes only 0.3
        // after the second, so it also proves that a dropped click does not restart the wait.
        Seconds(window * 0.6f);
        button.Click();
        EXPECT_EQ(level(), before + 1) << "a second click within " << window << " s bought again";
        Seconds(window * 0.6f);
        button.Click();
        EXPECT_EQ(level(), before + 2) << "a click after " << window << " s was dropped";
    }
    // Needs a running round, because the button belongs to the gameplay window. The extra frame
    // lets the tab open before its cards are used.
    void OpenRoundTab(const std::string& button) {
        Btn<UI::UIWGameplay>("SafeArea/Bottom/Buttons/" + button).Click();
        Frames(1);
    }
};

TEST_F(UpgradePurchaseTest, MenuClicksAreThrottledToOnePerHalfSecond) {
    BootToMenu(100000);
    const int gems = Data()->Gems.Value();
    const auto& rows = Config()->PlayerBalanceMenu()->Items;
    // The level is passed as a function so that it is read afresh after each click. The balance of
    // 100000 keeps a lack of gems from being the reason a click is refused.
    ExpectThrottled(Btn<UI::UIWMain>(kMenuDamage + "/UpgradeBtn"), [this] { return Data()->PlayerLvlDmg.Value(); }, 0.5f);
    // Two purchases, of rows 1 and 2.
    const int paid = UIPlayerStatElement::PriceOf(UIPlayerStatEnum::Damage, UIPlayerStatElement::ClampedRow(rows, 1)) +
                     UIPlayerStatElement::PriceOf(UIPlayerStatEnum::Damage, UIPlayerStatElement::ClampedRow(rows, 2));
    EXPECT_EQ(Data()->Gems.Value(), gems - paid);
}

TEST_F(UpgradePurchaseTest, InRoundClicksAreThrottledToOnePerTenthOfASecond) {
    BootToMenu();
    PlayRound();
    Data()->Money = 100000;
    OpenRoundTab("AttackTabBtn");
    // Here the clicks fall at about 0, 0.06 and 0.12 seconds. The level watched is the round's
    // own, not the saved one.
    ExpectThrottled(Btn<UI::UIWGameplay>(kRoundDamage + "/UpgradeBtn"), [this] { return Level()->PlayerLvlDmg.Value(); }, 0.1f);
    EXPECT_EQ(Data()->PlayerLvlDmg.Value(), 0);  // the saved level is not touched in a round
}

TEST_F(UpgradePurchaseTest, ExactlyEnoughBuysOnceAndLeavesNothing) {
    BootToMenu();
    Engine::Button& menuBtn = Btn<UI::UIWMain>(kMenuDamage + "/UpgradeBtn");
    // The price is read from the card itself, so the test follows changes to the balance. It has
    // to be above zero, or one less than the price would be a negative balance.
    const int menuPrice = std::stoi(Text<UI::UIWMain>(kMenuDamage + "/UpgradeBtn/Cost"));
    ASSERT_GT(menuPrice, 0);
    Data()->Gems = menuPrice - 1;
    // The button follows the balance immediately, since no frame runs between the assignment and
    // this check. The click below must then do nothing.
    EXPECT_FALSE(menuBtn.IsInteractable());
    menuBtn.Click();
    EXPECT_EQ(Data()->PlayerLvlDmg.Value(), 0);
    Data()->Gems = menuPrice;
    ASSERT_TRUE(menuBtn.IsInteractable());
    menuBtn.Click();
    EXPECT_EQ(Data()->Gems.Value(), 0);
    EXPECT_EQ(Data()->PlayerLvlDmg.Value(), 1);
    EXPECT_FALSE(menuBtn.IsInteractable());

    PlayRound();
    OpenRoundTab("DefenceTabBtn");
    Engine::Button& roundBtn = Btn<UI::UIWGameplay>(kRoundHp + "/UpgradeBtn");
    const int roundPrice = std::stoi(Text<UI::UIWGameplay>(kRoundHp + "/UpgradeBtn/Cost"));
    ASSERT_GT(roundPrice, 0);
    // No frame runs from here to the end of the test, so coins earned in the round cannot disturb
    // the exact balance.
    Data()->Money = roundPrice - 1;
    EXPECT_FALSE(roundBtn.IsInteractable());
    Data()->Money = roundPrice;
    ASSERT_TRUE(roundBtn.IsInteractable());
    roundBtn.Click();
    EXPECT_EQ(Data()->Money.Value(), 0);
    EXPECT_EQ(Level()->PlayerLvlHp.Value(), 1);
    EXPECT_FALSE(roundBtn.IsInteractable());
    Components::CHealth* health = Level()->Player()->Health();
    EXPECT_EQ(health->CurrentHp.Value(), health->MaxHp.Value());  // an Hp purchase refills the tower
}

TEST_F(UpgradePurchaseTest, AtTheLastRowTheElementKeepsSellingItAndTheLevelKeepsRising) {
    BootToMenu(100000);
    const auto& menu = Config()->PlayerBalanceMenu()->Items;
    const int last = static_cast<int>(menu.size()) - 1;
    const std::string value = UIPlayerStatElement::ValueText(UIPlayerStatEnum::Damage, menu.back());
    const std::string cost = std::to_string(UIPlayerStatElement::PriceOf(UIPlayerStatEnum::Damage, menu.back()));
    Engine::Button& menuBtn = Btn<UI::UIWMain>(kMenuDamage + "/UpgradeBtn");
    Data()->PlayerLvlDmg = last;  // L + 1 = count: clamped to the last row
    // Each pass buys the last row again: the level goes to last + 1, last + 2 and last + 3 while
    // the value and the price on the card stay the same.
    for (int bought = 0; bought < 3; ++bought) {
        EXPECT_EQ(Text<UI::UIWMain>(kMenuDamage + "/Value"), value) << bought;
        EXPECT_EQ(Text<UI::UIWMain>(kMenuDamage + "/UpgradeBtn/Cost"), cost) << bought;
        ASSERT_TRUE(menuBtn.IsInteractable()) << bought;
        menuBtn.Click();
        EXPECT_EQ(Data()->PlayerLvlDmg.Value(), last + bought + 1);
        // Longer than the half-second throttle, so the next click is not dropped.
        Seconds(0.6f);
    }

    PlayRound();
    Data()->Money = 100000;
    OpenRoundTab("AttackTabBtn");
    const auto& round = Config()->PlayerBalance()->Items;
    const int roundLast = static_cast<int>(round.size()) - 1;
    // Current row from the saved level (far past the menu table's end), next row the in-round last.
    const std::string roundValue = UIPlayerStatElement::ValueText(UIPlayerStatEnum::Damage, round.back(), &menu.back());
    // Only the round's row sets the price. The menu row adds to the value shown but not to the
    // cost.
    const std::string roundCost = std::to_string(UIPlayerStatElement::PriceOf(UIPlayerStatEnum::Damage, round.back()));
    Engine::Button& roundBtn = Btn<UI::UIWGameplay>(kRoundDamage + "/UpgradeBtn");
    // Starts the round level on its last row, so the next row is already past the end and has to
    // be clamped.
    Level()->PlayerLvlDmg = roundLast;
    for (int bought = 0; bought < 3; ++bought) {
        EXPECT_EQ(Text<UI::UIWGameplay>(kRoundDamage + "/Value"), roundValue) << bought;
        EXPECT_EQ(Text<UI::UIWGameplay>(kRoundDamage + "/UpgradeBtn/Cost"), roundCost) << bought;
        ASSERT_TRUE(roundBtn.IsInteractable()) << bought;
        roundBtn.Click();
        EXPECT_EQ(Level()->PlayerLvlDmg.Value(), roundLast + bought + 1);
        // Longer than the round's tenth of a second throttle.
        Seconds(0.15f);
    }
}

// A purchase survives a crash: the store is saved with it before the click returns.
TEST_F(UpgradePurchaseTest, EveryPurchaseIsSavedAtOnce) {
    BootToMenu(100000);
    Engine::KeyValueStore& store = Store();
    Btn<UI::UIWMain>(kMenuDamage + "/UpgradeBtn").Click();
    // Checked straight after the click, with no frame in which a later save could hide a missing
    // one.
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetInt("PlayerLvlDmg"), 1);
    EXPECT_EQ(store.GetInt("Gems"), Data()->Gems.Value());

    PlayRound();
    Data()->Money = 1000;
    OpenRoundTab("DefenceTabBtn");
    // Setting Money leaves the store with unsaved changes. Without this check, the clean state
    // after the click would not prove that the purchase did the saving.
    ASSERT_TRUE(store.HasUnsavedChanges());
    Btn<UI::UIWGameplay>(kRoundHp + "/UpgradeBtn").Click();
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_LT(store.GetInt("Money"), 1000);
    EXPECT_EQ(store.GetInt("Money"), Data()->Money.Value());
}

}  // namespace
