// The window stack, accompanying and window-dependent panels, panel display and hide, and the
// facade's window operations.
#include <gtest/gtest.h>

#include "tests/framework/ui/ui_fixture.h"

using namespace Tests::UI;
using Engine::LogLevel;
using Strings = std::vector<std::string>;

namespace {

// A and B list different window-dependent panels; C lists none. The pop-up is listed by nobody.
class UIWindowsTest : public UIManagerTest {
protected:
    // Loads every entity at start-up, so all are registered after one frame. WindowD is left out
    // on purpose: a later test needs a class that is not registered. Panels are listed through
    // their templates, yet the manager shows the registered instances.
    void SetUp() override {
        auto* one = Template<DependentOne>("One");
        auto* two = Template<DependentTwo>("Two");
        auto* a = Template<WindowA>("A");
        a->SetAccompanyingPanels({one, two});
        auto* b = Template<WindowB>("B");
        b->SetAccompanyingPanels({two});
        // B is the only one with a lasting hide animation, which lets tests tell a hide that is
        // waited for or skipped from one that ends at once.
        b->hideSeconds = 0.5f;
        for (UIEntity* e : std::vector<UIEntity*>{a, b, Template<WindowC>("C"), one, two, Template<PopUp>("PopUp"), Template<SelfPanel>("Self")})
            Entry(e, true);
        Place();
        Frames(1);
        A = &Registered<WindowA>();
        B = &Registered<WindowB>();
        C = &Registered<WindowC>();
        pop = &Registered<PopUp>();
        // Drops the creation hooks, so tests see only what their own calls cause.
        Journal().clear();
    }
    // Names run from the bottom of the stack to the top, so the last one is the open window.
    Strings Stack() { return Names(manager->WindowsStack()); }
    Strings Shown() { return Names(manager->ShowedPanels()); }
    std::string Current() {
        UIWindow* w = manager->CurrentWindow().Value().Get();
        return w ? Engine::TypeName::ShortOf(*w) : "none";
    }
    /// Opens and lets every animation finish.
    void Open(UIWindow* w) {
        manager->OpenWindow(w).Forget();
        // One second outlasts the longest animation here, B's half-second hide.
        Seconds(1);
    }

    UIWindow *A = nullptr, *B = nullptr, *C = nullptr;
    UIPanel* pop = nullptr;
};

TEST_F(UIWindowsTest, OpeningOverAnOpenWindowHidesItWithItsAnimationAndSwapsTheDependentPanels) {
    Open(A);
    EXPECT_EQ(JournalOf("WindowA"), (Strings{"WindowA:showBegin", "WindowA:showAnimation", "WindowA:showEnd"}));
    EXPECT_EQ(Shown(), (Strings{"DependentOne", "DependentTwo"}));
    Journal().clear();

    // Nothing here suspends: A's hide and B's show both last zero seconds, so the whole switch
    // runs inside this call and the journal can be checked without stepping a frame.
    Engine::Task<> open = manager->OpenWindow(B);
    EXPECT_TRUE(open.IsCompleted()) << "A hides without waiting: its hide animation completes at once";
    EXPECT_EQ(JournalOf("Window"), (Strings{"WindowA:hideBegin", "WindowA:hideAnimation", "WindowA:hideEnd", "WindowB:showBegin",
                                             "WindowB:showAnimation", "WindowB:showEnd"}));
    // One is hidden without animation; Two stays where it was.
    EXPECT_EQ(JournalOf("DependentOne"), (Strings{"DependentOne:hideBegin", "DependentOne:hideEnd"}));
    EXPECT_TRUE(JournalOf("DependentTwo").empty());
    // A lists One and Two, B only Two, so the switch removes just the difference.
    EXPECT_EQ(Shown(), (Strings{"DependentTwo"}));
    EXPECT_EQ(Stack(), (Strings{"WindowA", "WindowB"}));
    EXPECT_EQ(Current(), "WindowB");
    EXPECT_FALSE(A->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(B->GetSceneObject().ActiveSelf());
}

TEST_F(UIWindowsTest, ClosingTheTopWindowShowsTheOneBeneathOnceWithItsPanels) {
    Open(A);
    Open(B);
    Journal().clear();
    Engine::Task<> close = manager->CloseWindow(B);
    EXPECT_FALSE(close.IsCompleted());  // B's hide animation takes half a second
    // The closing window stays current until its hide animation has finished; only then does A
    // take over.
    EXPECT_EQ(Current(), "WindowB");
    Seconds(0.6f);
    EXPECT_TRUE(close.IsCompleted());
    EXPECT_EQ(JournalOf("WindowB"), (Strings{"WindowB:hideBegin", "WindowB:hideAnimation", "WindowB:hideEnd"}));
    // Counts the shows, since a second showBegin would mean that A was shown twice on its way
    // back.
    EXPECT_EQ(JournalOf("WindowA:showBegin").size(), 1u);
    EXPECT_EQ(Stack(), (Strings{"WindowA"}));
    EXPECT_EQ(Current(), "WindowA");
    // Two stayed shown and keeps its place; One comes back after it.
    EXPECT_EQ(Shown(), (Strings{"DependentTwo", "DependentOne"}));
}

TEST_F(UIWindowsTest, ClosingTheOnlyWindowHidesEveryWindowDependentPanelButNotPopUps) {
    Open(A);
    manager->DisplayPanel(pop).Forget();
    manager->DisplayPanel<SelfPanel>().Forget();
    // Panels are listed in the order they were displayed: A's two came with the window, before the
    // explicit calls.
    EXPECT_EQ(Shown(), (Strings{"DependentOne", "DependentTwo", "PopUp", "SelfPanel"}));
    Journal().clear();
    manager->CloseWindow(A).Forget();
    Frames(1);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(Current(), "none");
    // SelfPanel stays for the same reason as the pop-up: only the window-dependent kind goes with
    // the last window.
    EXPECT_EQ(Shown(), (Strings{"PopUp", "SelfPanel"}));
    // Hidden from the last displayed to the first.
    EXPECT_EQ(JournalOf("Dependent"), (Strings{"DependentTwo:hideBegin", "DependentTwo:hideEnd", "DependentOne:hideBegin", "DependentOne:hideEnd"}));
}

TEST_F(UIWindowsTest, HidingOrClosingAWindowThatIsNotOnTopWarnsAndChangesNothing) {
    Open(A);
    Open(C);
    Journal().clear();
    // Three refused calls in a row, each giving one warning in this order; the stack, the current
    // window and A's journal must stay untouched.
    manager->CloseWindow(A).Forget();
    manager->HideWindow(A, true).Forget();
    UIM::CloseWindow<WindowD>().Forget();  // not registered at all
    EXPECT_TRUE(JournalOf("WindowA:hide").empty());
    EXPECT_EQ(Current(), "WindowC");
    EXPECT_EQ(Stack(), (Strings{"WindowA", "WindowC"}));
    // The first call closes C and brings A back, the second closes A. Both hide in zero time, so
    // the calls can follow each other directly, and only the third finds no window and warns.
    manager->CloseCurrentWindow().Forget();
    manager->CloseCurrentWindow().Forget();
    Seconds(1);
    manager->CloseCurrentWindow().Forget();
    EXPECT_EQ(Lines(LogLevel::Warning), (Strings{
                                            "[UIManager]: Couldn't close Tests.UI.WindowA window. It is not opened.",
                                            "[UIManager]: Couldn't hide Tests.UI.WindowA window. It is not opened.",
                                            "[UIManager]: Couldn't close Tests.UI.WindowD window. It is not opened.",
                                            "[UIManager]: Nothing to close. There is no open window.",
                                        }));
}

TEST_F(UIWindowsTest, TheStackHasNoDepthLimitAndKeepsRepeatedWindows) {
    Open(A);
    Open(B);
    Open(A);
    // A is stored twice rather than moved to the top, so closing the upper one uncovers B and
    // leaves the lower A in place.
    EXPECT_EQ(Stack(), (Strings{"WindowA", "WindowB", "WindowA"}));
    EXPECT_EQ(Current(), "WindowA");
    manager->CloseCurrentWindow().Forget();
    Seconds(1);
    EXPECT_EQ(Stack(), (Strings{"WindowA", "WindowB"}));
    EXPECT_EQ(Current(), "WindowB");
    // Reopening the top window does not push it again.
    Open(B);
    EXPECT_EQ(Stack(), (Strings{"WindowA", "WindowB"}));
}

TEST_F(UIWindowsTest, PanelsAreShownOnceAndHiddenOnlyWhenShown) {
    manager->DisplayPanel(pop).Forget();
    // The second call finds the panel already shown and must run no hooks, hence a single show
    // sequence below.
    manager->DisplayPanel(pop).Forget();
    EXPECT_EQ(JournalOf("PopUp"), (Strings{"PopUp:showBegin", "PopUp:showAnimation", "PopUp:showEnd"}));
    EXPECT_TRUE(pop->GetSceneObject().ActiveSelf());

    // Showtime subscriptions end when the hide begins.
    bool ended = false;
    pop->ShowtimeDisposables().Add(Engine::Disposable::Create([&] { ended = true; }));
    Journal().clear();
    manager->HidePanel(pop, true).Forget();
    // The first hide ends at once because the pop-up's animation lasts zero seconds, so this one
    // meets a hidden panel and does nothing.
    manager->HidePanel(pop, true).Forget();
    EXPECT_TRUE(ended);
    EXPECT_EQ(JournalOf("PopUp"), (Strings{"PopUp:hideBegin", "PopUp:hideAnimation", "PopUp:hideEnd"}));
    EXPECT_FALSE(pop->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(Shown().empty());
    // Unlike closing a window that is not on top, repeating a panel call is silent.
    EXPECT_TRUE(Lines(LogLevel::Warning).empty());
}

TEST_F(UIWindowsTest, HideAllUIClosesTheWindowWithoutAnimationAndHidesEveryPanel) {
    Open(B);  // B's hide animation would take half a second
    manager->DisplayPanel(pop).Forget();
    Journal().clear();
    UIM::HideAllUI();
    // Checked without stepping a frame: had B's half-second animation been played, B would still
    // be current here.
    EXPECT_EQ(Current(), "none");
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(JournalOf("WindowB:hideAnimation").empty());
    EXPECT_TRUE(JournalOf("PopUp:hideAnimation").empty());
}

TEST_F(UIWindowsTest, TheFacadeAndTheWindowsOwnOperationsReachTheManager) {
    UIM::OpenWindow<WindowA>().Forget();
    EXPECT_EQ(Current(), "WindowA");
    B->Open().Forget();
    // Gives time for A's dependent panels and windows to settle before the next operation; closing
    // B below needs the wait for its half-second hide.
    Seconds(1);
    EXPECT_EQ(Current(), "WindowB");
    UIM::CloseWindow<WindowB>().Forget();
    Seconds(1);
    EXPECT_EQ(Current(), "WindowA");
    UIM::HidePanel<DependentOne>(false).Forget();
    EXPECT_EQ(Shown(), (Strings{"DependentTwo"}));
    // A panel displayed again joins the end of the list, so One now follows Two instead of
    // regaining its first place.
    Registered<DependentOne>().Display().Forget();
    EXPECT_EQ(Shown(), (Strings{"DependentTwo", "DependentOne"}));
    EXPECT_THROW(manager->OpenWindow(nullptr).Forget(), Engine::ArgumentNullError);
}

// A window that lists a panel not registered yet shows it as soon as it registers.
TEST_F(UIManagerTest, AnAccompanyingPanelThatRegistersLaterIsShownWhenItDoes) {
    auto* late = Template<PopUp>("Late");
    // Delays the panel's registration by a second, so the window can be opened while its panel is
    // still unknown to the manager.
    late->creationSeconds = 1;
    auto* a = Template<WindowA>("A");
    a->SetAccompanyingPanels({late});
    Entry(a, true);
    Entry(late, true);
    Place();
    Frames(1);
    manager->OpenWindow(&Registered<WindowA>()).Forget();
    EXPECT_TRUE(manager->ShowedPanels().empty());
    // 1.1 seconds pass the one-second creation; the panel then appears with no further call from
    // the test.
    Seconds(1.1f);
    EXPECT_EQ(Names(manager->ShowedPanels()), (Strings{"PopUp"}));
}

}  // namespace
