// Currency packs: the pop-in, the pick-up flight and the one payment at its end (never past the largest
// balance); reuse from the pool.
#include <gtest/gtest.h>

#include <climits>

#include "game/gameplay/currency_pack.h"
#include "tests/game/gameplay/world_fixture.h"

namespace Tests::Game {
namespace {

class CurrencyPackTest : public WorldTest {
protected:
    CurrencyPackTest() {
        enemies->Items = {Row(0, 0, 0, 0)};
        AddLevelTemplate("Level");
        PlaceManagers();
        LoadLevel();
    }
    Core::CurrencyPack* Spawn(CurrencyType type, int count) {
        Engine::SceneObject* o = world->SpawnCurrency({2, 0, 3}, count, type, true);
        return o ? o->GetComponent<Core::CurrencyPack>() : nullptr;
    }
    Engine::ReactiveValue<int>& Balance(CurrencyType type) { return type == CurrencyType::Gems ? data->Gems : data->Money; }
};

struct PaymentCase {
    CurrencyType type;
    int count;
    float paidAt;  // seconds after the spawn
};

class CurrencyPackPaymentTest : public CurrencyPackTest, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(CurrencyPackPaymentTest, APackPaysItsCountOnceWhenItsFlightEnds) {
    const PaymentCase c = GetParam();
    const int before = Balance(c.type).Value();
    int changes = 0;
    auto sub = Balance(c.type).Skip(1).Subscribe([&] { ++changes; });
    Core::CurrencyPack* pack = Spawn(c.type, c.count);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->GetTransform().LocalScale(), Engine::Vec3::Zero());
    Frames(1);
    EXPECT_GT(pack->GetTransform().LocalScale().x, 0);

    // Timers and tweens land on frame boundaries (1/60 s here): "about" the given time.
    Seconds(c.paidAt - 0.06f);
    EXPECT_EQ(Balance(c.type).Value(), before);
    EXPECT_GT(pack->GetTransform().Position().y, 0.5f);  // rising or flying by now
    Seconds(0.1f);
    EXPECT_EQ(Balance(c.type).Value(), before + c.count);
    EXPECT_FALSE(pack->GetSceneObject().ActiveSelf());  // back in the pool
    EXPECT_EQ(pack->Count(), 0);
    Seconds(2);
    EXPECT_EQ(Balance(c.type).Value(), before + c.count);
    EXPECT_EQ(changes, 1);
    sub.Dispose();
}

INSTANTIATE_TEST_SUITE_P(Types, CurrencyPackPaymentTest,
                         ::testing::Values(PaymentCase{CurrencyType::Money, 7, 0.55f}, PaymentCase{CurrencyType::Gems, 1, 1.0f}),
                         [](const auto& info) { return Engine::EnumName(info.param.type); });

TEST_F(CurrencyPackTest, TheFlightEndsAboveTheArenaAtHalfSize) {
    Core::CurrencyPack* pack = Spawn(CurrencyType::Money, 1);
    Engine::Vec3 paidPosition, paidScale;
    auto sub = data->Money.Skip(1).Subscribe([&] {
        paidPosition = pack->GetTransform().Position();
        paidScale = pack->GetTransform().LocalScale();
    });
    Seconds(1);
    EXPECT_LT(Engine::Vec3::Distance(paidPosition, {0, 2.5f, 0}), 1e-3f);
    EXPECT_NEAR(paidScale.x, 0.5f, 1e-3f);
    sub.Dispose();
}

TEST_F(CurrencyPackTest, APackTakenAgainFromThePoolStartsAtScaleZeroWithItsNewCount) {
    Core::CurrencyPack* first = Spawn(CurrencyType::Money, 7);
    Seconds(1);
    ASSERT_FALSE(first->GetSceneObject().ActiveSelf());
    const int before = data->Money.Value();
    Core::CurrencyPack* again = Spawn(CurrencyType::Money, 3);
    ASSERT_EQ(again, first);  // the same instance, reused
    EXPECT_EQ(again->Count(), 3);
    EXPECT_EQ(again->GetTransform().LocalScale(), Engine::Vec3::Zero());
    Seconds(1);
    EXPECT_EQ(data->Money.Value(), before + 3);
}

TEST_F(CurrencyPackTest, APackClearedWithItsLevelPaysNothing) {
    const int before = data->Gems.Value();
    Spawn(CurrencyType::Gems, 1);
    Seconds(0.3f);
    world->ClearLevel();
    Seconds(2);
    EXPECT_EQ(data->Gems.Value(), before);
}

TEST_F(CurrencyPackTest, APaymentStopsAtTheLargestBalanceInsteadOfTurningItNegative) {
    for (CurrencyType type : {CurrencyType::Money, CurrencyType::Gems}) {
        Balance(type) = INT_MAX - 2;
        Spawn(type, 5);
        Seconds(1.2f);
        EXPECT_EQ(Balance(type).Value(), INT_MAX) << Engine::EnumName(type);
    }
}

}  // namespace
}  // namespace Tests::Game
