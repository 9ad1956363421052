// Upgrade rows (texts, prices, clamping to the last row) and the safe-area fit.
#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/ui_player_stat_element.h"
#include "game/screens/ui_safe_area.h"
#include "tests/support/engine_test.h"

namespace {

using namespace Oskerra::Quorrin;
using UI::UIPlayerStatElement;
using UI::UIPlayerStatEnum;

// The four prices are consecutive, so a lookup that reads the wrong price field fails: price 10
// gives 10 for damage, 11 for fire rate, 12 for health and 13 for regeneration.
Configs::PlayerBalanceItem Row(float dmg, float rate, float hp, float regen, int price) {
    Configs::PlayerBalanceItem r;
    r.Damage = dmg, r.FireRate = rate, r.Hp = hp, r.RegenHp = regen;
    r.DamagePrice = price, r.FireRatePrice = price + 1, r.HpPrice = price + 2, r.RegenHpPrice = price + 3;
    return r;
}

TEST(UpgradeRowTest, ValueTextsOfBothVariants) {
    const auto next = Row(1.5f, 2, 120.9f, 0.25f, 10);
    // Each value differs from its counterpart in the next row, so a text built from the wrong row
    // shows up.
    const auto current = Row(10, 1, 99.9f, 1, 0);
    struct Case { UIPlayerStatEnum stat; const char* menu; const char* round; int price; };
    // Without a current row the text is the next row's own value; with one it is the sum, as in 10
    // + 1.5 = 11.5 for damage and 1 + 0.25 = 1.25 for regeneration.
    for (Case c : {Case{UIPlayerStatEnum::Damage, "1.5", "11.5", 10}, Case{UIPlayerStatEnum::FireRate, "2", "3", 11},
                   Case{UIPlayerStatEnum::Hp, "120", "219", 12},  // each truncated before adding: 99 + 120
                   Case{UIPlayerStatEnum::RegenHp, "0.25 h/sec", "1.25 h/sec", 13}}) {
        EXPECT_EQ(UIPlayerStatElement::ValueText(c.stat, next), c.menu);
        EXPECT_EQ(UIPlayerStatElement::ValueText(c.stat, next, &current), c.round);
        EXPECT_EQ(UIPlayerStatElement::PriceOf(c.stat, next), c.price);
    }
    // Neither 4 nor -1 names a stat, and a cast lets both through the type system, so the lookups
    // themselves have to reject them.
    EXPECT_THROW(UIPlayerStatElement::ValueText(static_cast<UIPlayerStatEnum>(4), next), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(UIPlayerStatElement::PriceOf(static_cast<UIPlayerStatEnum>(-1), next), Engine::ArgumentOutOfRangeError);
}

TEST(UpgradeRowTest, RowsClampToTheLastAndAnEmptyTableFails) {
    const std::vector<Configs::PlayerBalanceItem> rows = {Row(1, 0, 0, 0, 5), Row(2, 0, 0, 0, 7), Row(3, 0, 0, 0, 9)};
    // Index 2 is the last of three rows; 3 and 40 both land on it and give damage 3.
    for (auto [index, dmg] : {std::pair{0, 1.0f}, std::pair{1, 2.0f}, std::pair{2, 3.0f}, std::pair{3, 3.0f}, std::pair{40, 3.0f}})
        EXPECT_EQ(UIPlayerStatElement::ClampedRow(rows, index).Damage, dmg) << index;
    // An empty table has no last row to clamp to, so even index 0 throws.
    EXPECT_THROW(UIPlayerStatElement::ClampedRow({}, 0), Engine::IndexOutOfRangeError);
}

class SafeAreaTest : public Testing::EngineTest {
protected:
    // The screen size and safe area are static state that outlives a test, so both are put back
    // for whichever test runs next.
    ~SafeAreaTest() override {
        Engine::Screen::ResetSafeArea();
        Engine::Screen::SetSize(1080, 1920);
    }
};

TEST_F(SafeAreaTest, APhoneWithNotchesGetsItsAnchorsFromTheSafeArea) {
    Engine::Screen::SetSize(1080, 2340);
    // Set before the component is added, because the anchors are taken once and do not follow
    // later changes.
    Engine::Screen::SetSafeArea({0, 80, 1080, 2180});
    Engine::SceneObject* o = World().CreateObject("Safe");
    auto* rt = o->AddComponent<Engine::RectTransform>();
    auto* fit = o->AddComponent<UI::UISafeArea>();
    EXPECT_NEAR(rt->AnchorMin().x, 0.0f, 1e-4f);
    // The bottom anchor is 80 / 2340 = 0.0342 and the top one is (80 + 2180) / 2340 = 0.9658.
    EXPECT_NEAR(rt->AnchorMin().y, 0.0342f, 1e-4f);
    EXPECT_NEAR(rt->AnchorMax().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rt->AnchorMax().y, 0.9658f, 1e-4f);
    EXPECT_EQ(fit->SafeAreaRect(), (Engine::Rect{0, 80, 1080, 2180}));
    // Later changes are not followed.
    Engine::Screen::SetSafeArea({0, 0, 1080, 2340});
    Frames(2);
    EXPECT_NEAR(rt->AnchorMin().y, 0.0342f, 1e-4f);
}

TEST_F(SafeAreaTest, WithoutARectangleTheObjectIsDestroyed) {
    Engine::SceneObject* o = World().CreateObject("Plain");
    // The handle turns false once the object is gone, whereas the raw pointer would dangle after
    // the next frame.
    Engine::Handle<Engine::SceneObject> handle = o;
    o->AddComponent<UI::UISafeArea>();
    Frames(1);
    EXPECT_FALSE(handle);
    const auto errors = Logged().Texts(Engine::LogLevel::Error);
    // Asserted rather than expected, since the next line reads the first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Cannot apply safe area - no RectTransform found."), std::string::npos) << errors[0];
}

}  // namespace
