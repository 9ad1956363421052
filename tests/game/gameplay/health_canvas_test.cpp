// The floating health canvas: damage numbers, the draining bar (and its colours for the
// colour-blind-safe setting) and its hiding, facing the camera.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "game/gameplay/health_canvas.h"
#include "tests/game/gameplay/world_fixture.h"

namespace Tests::Game {
namespace {

// Builds a world-space canvas with a bar image and a damage-number template, then drives it
// through ShowTakenDmgHpBar and ShowTakenDmgHpTxt and reads back what is on view: fill, colour,
// active state, text, position and facing. The fixture's constructor does the wiring, so a test
// begins with an enabled canvas that shows nothing yet. The tests let time pass with Frames and
// Seconds, and their checks fall at chosen points inside the drain, the hide delay or the number's
// rise. The parameterized suites derive from the same fixture.
class HealthCanvasTest : public WorldTest {
protected:
    HealthCanvasTest() {
        // `number` owns this detached template while the config refers to its transform, so it has
        // to live as long as the canvas may still create numbers from it.
        number = Engine::SceneObject::CreateDetached("DamageNumber");
        number->AddComponent<Engine::RectTransform>();
        number->AddComponent<Engine::TextLabel>();
        core->takenDmgTxtPrefab = &number->GetTransform();
        // x = 20 is the lift a number starts with. y = 60 is the height it reaches for a target
        // that is no vehicle; the vehicle cases expect 180, three times as much.
        core->takenDmgHpTxtOffset = {20, 60};
        PlaceManagers();

        Engine::SceneObject* o = World().CreateObject("HealthCanvas");
        // The object stays inactive while its components and field references are put in place, so
        // that the canvas is enabled with all of them set.
        o->SetActive(false);
        o->GetTransform().SetPosition({0, 2, 0});
        o->AddComponent<Engine::RectTransform>();
        o->AddComponent<Engine::Canvas>()->SetRenderMode(Engine::CanvasRenderMode::WorldSpace);
        canvas = o->AddComponent<Core::HealthCanvas>();
        Engine::SceneObject* bar = World().CreateObject("HpBar", &o->GetTransform());
        bar->AddComponent<Engine::RectTransform>();
        fill = bar->AddComponent<Engine::Image>();
        // These fields are reached by name, so the strings must follow any rename in HealthCanvas.
        SetFieldRef(*canvas, "_hpBar", bar);
        SetFieldRef(*canvas, "_fillImg", fill);
        SetField(*canvas, "_defaultColor", Engine::Color::Green());
        SetField(*canvas, "_takeDmgColor", Engine::Color::Red());
        o->SetActive(true);
        Frames(1);
    }
    // The bar carries no TextLabel and the template is detached, so the labels found under the
    // canvas are the damage numbers now showing.
    std::vector<Engine::TextLabel*> Numbers() const { return canvas->GetSceneObject().GetComponentsInChildren<Engine::TextLabel>(); }

    std::unique_ptr<Engine::SceneObject> number;
    Core::HealthCanvas* canvas = nullptr;
    Engine::Image* fill = nullptr;
};

struct NumberCase {
    float dmg;
    bool vehicle;
    std::string text;
    float height;  // local height reached, canvas units
};

class DamageNumberTest : public HealthCanvasTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(DamageNumberTest, ANumberShowsTheTruncatedDamageRisesAndIsRemoved) {
    const NumberCase c = GetParam();
    canvas->ShowTakenDmgHpTxt(c.dmg, {0, 0, 0}, c.vehicle);
    auto numbers = Numbers();
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->Text(), c.text);
    Engine::Transform& t = numbers[0]->GetTransform();
    // Created at the bot (2 below the canvas, with no scale: 2 units), lifted by offset.x.
    EXPECT_NEAR(t.LocalPosition().y, -2 + 20, 1e-3f);
    // The two waits bracket the number's lifetime: still there at 0.45 s, gone or marked for
    // destruction at 0.55 s.
    Seconds(0.45f);
    ASSERT_EQ(Numbers().size(), 1u);
    Seconds(0.1f);
    // The emptiness test must come first: numbers[0] is a raw pointer taken earlier and may be
    // read only while the label still exists.
    EXPECT_TRUE(Numbers().empty() || numbers[0]->GetSceneObject().IsDestroyRequested());
    Frames(1);
    EXPECT_TRUE(Numbers().empty());
}

TEST_P(DamageNumberTest, ANumberRisesToItsKindsHeight) {
    const NumberCase c = GetParam();
    canvas->ShowTakenDmgHpTxt(c.dmg, {0, 0, 0}, c.vehicle);
    Engine::Transform& t = Numbers()[0]->GetTransform();
    float highest = -1e9f;
    // The label is looked for before `t` is read, since `t` belongs to it. The 40 frames end the
    // loop even if the number stays.
    for (int i = 0; i < 40 && !Numbers().empty(); ++i) {
        highest = std::max(highest, t.LocalPosition().y);
        Frames(1);
    }
    // The height is sampled once a frame and the peak can fall between two samples, hence the wide
    // tolerance.
    EXPECT_NEAR(highest, c.height, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Hits, DamageNumberTest,
                         ::testing::Values(NumberCase{12.7f, false, "12", 60}, NumberCase{12.7f, true, "12", 180}, NumberCase{0.9f, false, "0", 60},
                                           NumberCase{250, true, "250", 180}));

TEST_F(HealthCanvasTest, TheBarIsHiddenWhenTheCanvasIsEnabled) {
    EXPECT_FALSE(canvas->HpBar()->ActiveSelf());
}

TEST_F(HealthCanvasTest, TheBarDrainsInTheDamageColourThenRestsInTheDefaultColour) {
    // Health before the hit, maximum health, damage: the fill starts at 80 / 100 = 0.8 and drains
    // to (80 - 30) / 100 = 0.5.
    canvas->ShowTakenDmgHpBar(80, 100, 30);
    EXPECT_TRUE(canvas->HpBar()->ActiveSelf());
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.8f);
    Seconds(0.1f);
    EXPECT_LT(fill->FillAmount(), 0.8f);
    EXPECT_GT(fill->FillAmount(), 0.5f);
    EXPECT_EQ(fill->GetColor(), Engine::Color::Red());
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.5f);
    EXPECT_EQ(fill->GetColor(), Engine::Color::Green());
    EXPECT_TRUE(canvas->HpBar()->ActiveSelf());
}

TEST_F(HealthCanvasTest, WithTheColourBlindSafeSettingTheBarRestsLightAndDrainsDark) {
    const Engine::Color kLight{0.9f, 0.9f, 0.8f, 1}, kDark{0.1f, 0.1f, 0.3f, 1};
    SetField(*canvas, "_safeDefaultColor", kLight);
    SetField(*canvas, "_safeTakeDmgColor", kDark);
    fill->SetColor(Engine::Color::Green());  // the template's resting colour
    ASSERT_NE(data, nullptr);
    data->ColourBlindSafe = true;
    canvas->ShowTakenDmgHpBar(100, 100, 20);
    // The resting colour is set by the call itself; the damage colour follows while the bar
    // drains. That is why this check comes before time moves on.
    EXPECT_EQ(fill->GetColor(), kLight);
    Seconds(0.1f);
    EXPECT_EQ(fill->GetColor(), kDark);
    Seconds(0.2f);
    EXPECT_EQ(fill->GetColor(), kLight);
    // Switched off, the next hit is back to green and red.
    data->ColourBlindSafe = false;
    // The canvas is not enabled again in between, so the setting has to be read anew for a hit.
    canvas->ShowTakenDmgHpBar(80, 100, 20);
    EXPECT_EQ(fill->GetColor(), Engine::Color::Green());
    Seconds(0.1f);
    EXPECT_EQ(fill->GetColor(), Engine::Color::Red());
}

TEST_F(HealthCanvasTest, EachHitHidesTheBarOnItsOwnTimerEvenWhileALaterHitDrains) {
    canvas->ShowTakenDmgHpBar(100, 100, 20);
    Seconds(0.3f);
    canvas->ShowTakenDmgHpBar(80, 100, 20);
    // 0.47 s after the first hit, just short of its hide at 0.5 s.
    Seconds(0.17f);
    EXPECT_TRUE(canvas->HpBar()->ActiveSelf());
    Seconds(0.06f);  // 0.53 s after the first hit: its 0.25 s drain plus 0.25 s are over
    EXPECT_FALSE(canvas->HpBar()->ActiveSelf());
    // 0.33 s after the second hit its 0.25 s drain is over, at (80 - 20) / 100 = 0.6, and
    // finishing it does not bring the bar back.
    Seconds(0.1f);  // the second drain finishes while hidden
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.6f);
    EXPECT_FALSE(canvas->HpBar()->ActiveSelf());
}

TEST_F(HealthCanvasTest, DisablingCancelsAPendingHide) {
    canvas->ShowTakenDmgHpBar(100, 100, 20);
    Seconds(0.3f);  // drained; the hide is due at 0.5 s
    canvas->SetEnabled(false);
    Seconds(0.5f);
    // 0.8 s after the hit the bar is still up: disabling drops the pending hide but does not hide
    // the bar itself.
    EXPECT_TRUE(canvas->HpBar()->ActiveSelf());
}

// What the canvas shows while the camera turns: the bar alone, or a damage number alone.
class FacingTest : public HealthCanvasTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FacingTest, TheCanvasStaysParallelToTheScreenAsTheCameraTurnsWhileItShowsSomething) {
    Seconds(1.1f);  // the camera holder shows once a level exists; the canvas only needs the camera
    const bool bar = GetParam();
    if (bar) canvas->ShowTakenDmgHpBar(100, 100, 10);
    else canvas->ShowTakenDmgHpTxt(5, {0, 0, 0}, false);
    for (const Engine::Vec3& euler : {Engine::Vec3{50, 0, 0}, Engine::Vec3{30, 120, 0}, Engine::Vec3{10, -75, 15}}) {
        mainCamera->GetTransform().SetEulerAngles(euler);
        Frames(1);
        ASSERT_EQ(canvas->HpBar()->ActiveSelf(), bar);
        ASSERT_EQ(Numbers().size(), bar ? 0u : 1u);
        const Engine::Vec3 f = canvas->GetTransform().Forward(), cf = mainCamera->GetTransform().Forward();
        const Engine::Vec3 u = canvas->GetTransform().Up(), cu = mainCamera->GetTransform().Up();
        // Forward alone would miss a roll about the view axis, such as the 15 degrees in the last
        // rotation, so the up vectors are compared too.
        EXPECT_GT(Engine::Vec3::Dot(f, cf), 0.9999f);
        EXPECT_GT(Engine::Vec3::Dot(u, cu), 0.9999f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shown, FacingTest, ::testing::Values(true, false), [](const auto& info) { return info.param ? "Bar" : "Number"; });

TEST_F(HealthCanvasTest, AnEmptyCanvasFacesTheViewTheMomentAHitShows) {
    Seconds(1.1f);
    mainCamera->GetTransform().SetEulerAngles({40, 30, 0});
    Frames(1);
    const Engine::Vec3 cf = mainCamera->GetTransform().Forward();
    // The check inside proves that the canvas really looks elsewhere; without it the facing checks
    // below could pass though the hit turned nothing.
    const auto turnAway = [&] {
        canvas->GetTransform().SetRotation(Engine::Quat::Euler(0, 170, 0));  // as the bot under it turns
        ASSERT_LT(Engine::Vec3::Dot(canvas->GetTransform().Forward(), cf), 0.5f);
    };

    turnAway();
    // No frame runs between this call and the check, so the canvas has to turn within the call.
    canvas->ShowTakenDmgHpBar(100, 100, 10);
    EXPECT_GT(Engine::Vec3::Dot(canvas->GetTransform().Forward(), cf), 0.9999f) << "the bar's first frame";

    // The bar is hidden by hand so that the canvas is empty again when the number arrives.
    canvas->HpBar()->SetActive(false);
    turnAway();
    const Engine::Vec3 hit{0.5f, 1, 0.25f};
    canvas->ShowTakenDmgHpTxt(5, hit, false);
    EXPECT_GT(Engine::Vec3::Dot(canvas->GetTransform().Forward(), cf), 0.9999f) << "the number's first frame";
    // The number starts at the hit, lifted along the canvas's up by offset.x (the canvas has no scale).
    const Engine::Vec3 at = Numbers()[0]->GetTransform().Position() - canvas->GetTransform().Up() * 20;
    EXPECT_NEAR(at.x, hit.x, 1e-3f);
    EXPECT_NEAR(at.y, hit.y, 1e-3f);
    EXPECT_NEAR(at.z, hit.z, 1e-3f);
}

}  // namespace
}  // namespace Tests::Game
