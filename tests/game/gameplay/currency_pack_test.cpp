// Currency packs: the pop-in, the pick-up flight and the one payment at its end (never past the largest
// balance); reuse from the pool.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/currency_pack.h"
#include "game/gameplay/mworld.h"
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

namespace Tests::Game {
namespace {

// A pack lands where its balance shows: the counter's centre on screen, at whatever proportions the
// screen has; the rendered point is as far from the camera as the fixed collect point.
struct LandingCase {
    std::string name;
    int width, height;
    Engine::Vec2 counterCentre;  // pixels, origin bottom-left
    CurrencyType type;
};

class CurrencyPackLandingTest : public CurrencyPackTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(CurrencyPackLandingTest, APackEndsItsFlightOnItsCounterOnScreen) {
    const LandingCase c = GetParam();
    Engine::Screen::SetSize(c.width, c.height);
    Seconds(1.1f);  // the camera's holder is shown (and placed) a second after the level is set
    ASSERT_NE(mainCamera, nullptr);
    ASSERT_EQ(Engine::Camera::Main(), mainCamera);
    mainCamera->GetTransform().SetPosition({0, 14, -12.2f});
    mainCamera->GetTransform().SetRotation(Engine::Quat::Euler(42, 0, 0));
    // The counter as the HUD holds it: a screen-space element whose world units are pixels.
    Engine::SceneObject* counterObject = World().CreateObject("Counter");
    auto* counter = counterObject->AddComponent<Engine::RectTransform>();
    counter->SetSizeDelta({60, 60});
    counter->GetTransform().SetPosition({c.counterCentre.x, c.counterCentre.y, 0});
    world->SetCurrencyTarget(c.type, counter);

    Core::CurrencyPack* pack = Spawn(c.type, 1);
    ASSERT_NE(pack, nullptr);
    // Where the pack is when it pays: its flight has just ended there.
    Engine::Vec3 last;
    const int before = Balance(c.type).Value();
    auto sub = Balance(c.type).Skip(1).Subscribe([&] { last = pack->GetTransform().Position(); });
    Seconds(1.2f);
    sub.Dispose();
    ASSERT_EQ(Balance(c.type).Value(), before + 1);
    const Engine::Vec3 screen = mainCamera->WorldToScreenPoint(last);
    EXPECT_NEAR(screen.x, c.counterCentre.x, 1.0f);
    EXPECT_NEAR(screen.y, c.counterCentre.y, 1.0f);
    EXPECT_NEAR(screen.z, mainCamera->WorldToScreenPoint(Core::CurrencyPack::kCollectPoint).z, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CurrencyPackLandingTest,
                         ::testing::Values(LandingCase{"TallPhoneMoney", 1080, 2520, {700, 2330}, CurrencyType::Money},
                                           LandingCase{"PhoneGems", 540, 960, {400, 920}, CurrencyType::Gems},
                                           LandingCase{"LandscapeMoney", 1920, 1080, {1400, 1030}, CurrencyType::Money}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CurrencyPackTest, WithoutACounterAPackFliesToTheFixedCollectPoint) {
    world->SetCurrencyTarget(CurrencyType::Money, nullptr);
    EXPECT_EQ(Core::CurrencyPack::CollectPoint(mainCamera, nullptr), Core::CurrencyPack::kCollectPoint);
    EXPECT_EQ(Core::CurrencyPack::CollectPoint(nullptr, nullptr), Core::CurrencyPack::kCollectPoint);
}

}  // namespace
}  // namespace Tests::Game
