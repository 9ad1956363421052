// Tutorial hints: each hint about a control stands beside it, clear of it, on every portrait phone
// size, and a round that starts after one lost mid-tutorial shows no hint left over from it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "framework/managers/managers.h"
#include "game/presentation/mtutorial.h"
#include "game/presentation/ui_tutorial_step.h"
#include "game/screens/uiw_gameplay.h"
#include "game/screens/uiw_main.h"
#include "game/screens/uiw_round_end.h"
#include "tests/game/screens/screen_boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;
using Engine::Rect;
using UI::UITutorialStep;

bool Overlap(const Rect& a, const Rect& b) {
    return a.x + a.width > b.x + 0.5f && b.x + b.width > a.x + 0.5f && a.y + a.height > b.y + 0.5f && b.y + b.height > a.y + 0.5f;
}

struct PlaceCase {
    const char* name;
    Rect target, clearOf;
    Rect want;
    bool above;
};

class PlaceBesideTest : public ::testing::TestWithParam<PlaceCase> {};

// A 1000 x 2000 area, a 600 x 200 box, a gap of 50 and side margins of 100.
TEST_P(PlaceBesideTest, TheBoxGoesToTheRoomierSideCentredOnTheTargetInsideTheMargins) {
    const PlaceCase& c = GetParam();
    const auto p = UITutorialStep::PlaceBeside(c.target, c.clearOf, {600, 200}, {0, 0, 1000, 2000}, 50, 100);
    EXPECT_EQ(p.above, c.above);
    EXPECT_FLOAT_EQ(p.box.x, c.want.x);
    EXPECT_FLOAT_EQ(p.box.y, c.want.y);
    EXPECT_FLOAT_EQ(p.box.width, 600);
    EXPECT_FLOAT_EQ(p.box.height, 200);
    EXPECT_FALSE(Overlap(p.box, c.clearOf));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceBesideTest,
    ::testing::Values(
        // Near the bottom: above the target, centred on it.
        PlaceCase{"LowTargetAbove", {400, 100, 200, 100}, {400, 100, 200, 100}, {200, 250, 600, 200}, true},
        // Near the top: below it.
        PlaceCase{"HighTargetBelow", {400, 1800, 200, 100}, {400, 1800, 200, 100}, {200, 1550, 600, 200}, false},
        // At the right edge: pushed left to the margin, still clear of the target.
        PlaceCase{"RightEdgeClampedToTheMargin", {850, 1800, 100, 100}, {850, 1800, 100, 100}, {300, 1550, 600, 200}, false},
        // At the left edge: pushed right to the margin.
        PlaceCase{"LeftEdgeClampedToTheMargin", {0, 100, 100, 100}, {0, 100, 100, 100}, {100, 250, 600, 200}, true},
        // Kept clear of a larger rectangle (the whole drawer) around a small target.
        PlaceCase{"ClearOfTheWholeDrawer", {50, 20, 300, 100}, {0, 0, 1000, 470}, {100, 520, 600, 200}, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct PhoneSize {
    int w, h;
    Rect safe;
};
void PrintTo(const PhoneSize& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class TutorialHintsTest : public ScreenTests::ScreenBootTest, public ::testing::WithParamInterface<PhoneSize> {
protected:
    TutorialHintsTest() {
        Engine::Screen::SetSize(GetParam().w, GetParam().h);
        Engine::Screen::SetSafeArea(GetParam().safe);
    }
    ~TutorialHintsTest() override {
        Engine::Screen::ResetSafeArea();
        Engine::Screen::SetSize(1080, 1920);
    }
    AppManagers::MTutorial* Tutorial() { return Trevalo::Core::ManagersCore::Managers::Resolve<AppManagers::MTutorial>(); }
    UITutorialStep& Hint(const std::string& window, int i) {
        const std::string path = "SafeArea/Hints/Hint" + std::to_string(i);
        Engine::SceneObject& o = window == "UIWMain" ? In<UI::UIWMain>(path) : In<UI::UIWGameplay>(path);
        return *o.GetComponent<UITutorialStep>();
    }
    bool Shown(const std::string& window, int i) { return Hint(window, i).GetSceneObject().ActiveInHierarchy(); }
    static Rect ScreenOf(Engine::RectTransform& r) {
        r.RefreshLayout();
        return r.ScreenRect();
    }
    void ExpectClearAndOnScreen(const std::string& window, int i) {
        SCOPED_TRACE(window + " hint " + std::to_string(i));
        UITutorialStep& hint = Hint(window, i);
        ASSERT_NE(hint.Target(), nullptr);
        const Rect box = ScreenOf(*hint.GetSceneObject().GetComponent<Engine::RectTransform>());
        const Rect target = ScreenOf(*hint.Target());
        EXPECT_FALSE(Overlap(box, target)) << "the box covers its target";
        EXPECT_FALSE(Overlap(box, ScreenOf(*hint.ClearOf()))) << "the box covers what it keeps clear of";
        const Rect safe = GetParam().safe;
        EXPECT_GE(box.x, safe.x - 0.5f);
        EXPECT_GE(box.y, safe.y - 0.5f);
        EXPECT_LE(box.x + box.width, safe.x + safe.width + 0.5f);
        EXPECT_LE(box.y + box.height, safe.y + safe.height + 0.5f);
        // The arrow sits between the box and the target, and the frame is around the target.
        auto* pointer = hint.GetSceneObject().GetTransform().Find("Pointer");
        ASSERT_NE(pointer, nullptr);
        const Rect arrow = ScreenOf(*pointer->GetSceneObject().GetComponent<Engine::RectTransform>());
        EXPECT_FALSE(Overlap(arrow, box));
        const float ay = arrow.y + arrow.height * 0.5f;
        EXPECT_TRUE((ay > target.y + target.height && ay < box.y) || (ay < target.y && ay > box.y + box.height)) << "arrow at " << ay;
        auto* frame = hint.GetSceneObject().GetTransform().Find("Frame");
        ASSERT_NE(frame, nullptr);
        const Rect f = ScreenOf(*frame->GetSceneObject().GetComponent<Engine::RectTransform>());
        EXPECT_LE(f.x, target.x + 0.5f);
        EXPECT_GE(f.x + f.width, target.x + target.width - 0.5f);
    }
    void WaitFor(const std::string& window, int i) {
        ASSERT_TRUE(StepUntil([&] { return Shown(window, i); }, 30)) << window << " hint " << i << " never showed";
        Frames(15);  // past the fade-in
    }
};

TEST_P(TutorialHintsTest, EveryHintAboutAControlStandsClearOfIt) {
    ASSERT_TRUE(Boot());
    WaitFor("UIWGameplay", 0);
    Tutorial()->CompleteCurrentStep.Fire();  // the two kills
    WaitFor("UIWGameplay", 2);               // after hint 1's timer; game time is frozen now
    const std::string bottom = "SafeArea/Bottom/";
    const std::vector<std::string> clicks = {"Buttons/AttackTabBtn", "Area/AttackTab/Damage/UpgradeBtn", "Buttons/DefenceTabBtn",
                                             "Area/DefenceTab/Hp/UpgradeBtn"};
    for (int i = 2; i <= 5; ++i) {
        ExpectClearAndOnScreen("UIWGameplay", i);
        Btn<UI::UIWGameplay>(bottom + clicks[static_cast<std::size_t>(i - 2)]).Click();
        if (i < 5) WaitFor("UIWGameplay", i + 1);
    }
    // The area is open at step 7, so the speed hint is hint 8.
    ASSERT_TRUE(StepUntil([&] { return Shown("UIWGameplay", 8); }, 30));
    Frames(15);
    ExpectClearAndOnScreen("UIWGameplay", 8);
    Btn<UI::UIWGameplay>("SafeArea/TopBar/Speed/Next").Click();
    ASSERT_TRUE(StepUntil([this] { return Data()->TutorialCompleted.Value(); }));

    // The menu tutorial's two hints.
    Press(Engine::Key::Return);
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWRoundEnd"; }));
    Btn<UI::UIWRoundEnd>("SafeArea/ContinueButton").Click();
    WaitFor("UIWMain", 0);
    ExpectClearAndOnScreen("UIWMain", 0);
    Btn<UI::UIWMain>("SafeArea/TabButtons/AttackTabBtn").Click();
    WaitFor("UIWMain", 1);
    ExpectClearAndOnScreen("UIWMain", 1);
}

TEST_P(TutorialHintsTest, ARoundAfterOneLostMidTutorialShowsOnlyItsOwnHint) {
    ASSERT_TRUE(Boot());
    WaitFor("UIWGameplay", 0);
    Tutorial()->CompleteCurrentStep.Fire();
    WaitFor("UIWGameplay", 1);
    Press(Engine::Key::Return);  // lost with hint 1 up and its 2.5 s timer running
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWRoundEnd"; }));
    Seconds(4);  // past that timer
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    Btn<UI::UIWRoundEnd>("SafeArea/ContinueButton").Click();
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }));
    Frames(3);
    PlayRound();

    auto shown = [this] {
        std::vector<int> out;
        for (int i = 0; i < 9; ++i)
            if (Shown("UIWGameplay", i)) out.push_back(i);
        return out;
    };
    EXPECT_EQ(shown(), std::vector<int>{}) << "a hint of the lost round is still up";
    ASSERT_TRUE(StepUntil([&] { return !shown().empty(); }, 5));
    Frames(15);
    const std::vector<int> now = shown();
    ASSERT_EQ(now.size(), 1u);
    // The tutorial goes on from its step, with game time running until step 2 freezes it.
    EXPECT_EQ(now[0], Tutorial()->CurrentStep.Value());
    EXPECT_EQ(Hint("UIWGameplay", now[0]).Group()->Alpha(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Phones, TutorialHintsTest,
                         ::testing::Values(PhoneSize{540, 960, {0, 0, 540, 960}}, PhoneSize{1080, 1920, {0, 0, 1080, 1920}},
                                           PhoneSize{1080, 2340, {0, 80, 1080, 2180}}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
