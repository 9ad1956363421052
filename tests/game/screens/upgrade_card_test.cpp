// An upgrade card reads "now → after the purchase": the tower's own value beside the described
// value, in the menu and in the round, and an unaffordable card says so by more than its tint.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text_label.h"
#include "game/config/mdata.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/components/c_weapon.h"
#include "game/screens/ui_player_stat_element.h"
#include "game/screens/uiw_gameplay.h"
#include "game/screens/uiw_main.h"
#include "tests/game/screens/screen_boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;
using UI::UIPlayerStatElement;
using UI::UIPlayerStatEnum;

const std::string kMenuDamage = "SafeArea/Tabs/AttackTab/Damage";
const std::string kRoundDamage = "SafeArea/Bottom/Area/AttackTab/Damage";

TEST(UpgradeCardText, TheCurrentValueDropsTheUnitAndEndsInAnArrow) {
    Configs::PlayerBalanceItem now, saved;
    now.Damage = 3, now.FireRate = 0.15f, now.Hp = 25.9f, now.RegenHp = 0.6f;
    saved.Damage = 10, saved.FireRate = 1, saved.Hp = 100.9f, saved.RegenHp = 1.4f;
    EXPECT_EQ(UIPlayerStatElement::CurrentText(UIPlayerStatEnum::Damage, saved), "10 \u2192");
    EXPECT_EQ(UIPlayerStatElement::CurrentText(UIPlayerStatEnum::Damage, now, &saved), "13 \u2192");
    EXPECT_EQ(UIPlayerStatElement::CurrentText(UIPlayerStatEnum::FireRate, now, &saved), "1.15 \u2192");
    EXPECT_EQ(UIPlayerStatElement::CurrentText(UIPlayerStatEnum::Hp, now, &saved), "125 \u2192");  // each truncated
    EXPECT_EQ(UIPlayerStatElement::CurrentText(UIPlayerStatEnum::RegenHp, now, &saved), "2 \u2192");
    EXPECT_THROW(UIPlayerStatElement::CurrentText(static_cast<UIPlayerStatEnum>(9), now), Engine::ArgumentOutOfRangeError);
}

class UpgradeCardTest : public ScreenTests::ScreenBootTest {
protected:
    template <class W>
    void ExpectAffordable(const std::string& card, bool affordable) {
        SCOPED_TRACE(card);
        EXPECT_EQ(Btn<W>(card + "/UpgradeBtn").IsInteractable(), affordable);
        EXPECT_EQ(In<W>(card + "/UpgradeBtn/CantAfford").ActiveSelf(), !affordable);
        const Engine::Color cost = In<W>(card + "/UpgradeBtn/Cost").template GetComponent<Engine::TextLabel>()->GetColor();
        EXPECT_EQ(cost.g > 0.9f, affordable) << "the price is red exactly when the balance is short";
    }
};

TEST_F(UpgradeCardTest, TheRoundCardShowsWhatTheShotsDoNowBesideWhatTheyWillDo) {
    BootToMenu();
    PlayRound();
    Btn<UI::UIWGameplay>("SafeArea/Bottom/Buttons/AttackTabBtn").Click();
    Frames(3);
    EXPECT_EQ(Level()->Player()->Weapon()->Damage, 10.0f);  // what the shots do now
    EXPECT_EQ(Text<UI::UIWGameplay>(kRoundDamage + "/Current"), "10 \u2192");
    EXPECT_EQ(Text<UI::UIWGameplay>(kRoundDamage + "/Value"), "13");  // the described text: menu row 0 + round row 1

    Data()->Money = 1000;
    Frames(1);
    ExpectAffordable<UI::UIWGameplay>(kRoundDamage, true);
    Btn<UI::UIWGameplay>(kRoundDamage + "/UpgradeBtn").Click();
    Frames(3);
    // After the purchase the card's "now" is what the shots do now, which was the card's "after".
    EXPECT_EQ(Level()->Player()->Weapon()->Damage, 13.0f);
    EXPECT_EQ(Text<UI::UIWGameplay>(kRoundDamage + "/Current"), "13 \u2192");
    Data()->Money = 0;
    Frames(1);
    ExpectAffordable<UI::UIWGameplay>(kRoundDamage, false);
}

TEST_F(UpgradeCardTest, TheMenuCardShowsTheSavedRowBesideTheNextOne) {
    BootToMenu(1000);
    EXPECT_EQ(Text<UI::UIWMain>(kMenuDamage + "/Current"), "10 \u2192");
    EXPECT_EQ(Text<UI::UIWMain>(kMenuDamage + "/Value"), "12.5");
    ExpectAffordable<UI::UIWMain>(kMenuDamage, true);
    Data()->Gems = 0;
    Frames(1);
    ExpectAffordable<UI::UIWMain>(kMenuDamage, false);
}

}  // namespace
