// Raycast order and blocking, canvas groups, and the pointer event sequences delivered to receivers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_renderer.h"
#include "tests/engine/ui/ui_test.h"

using namespace Engine;

namespace EventsTest {

/// Writes every event it receives as "kind@x,y" into a shared log.
class Recorder : public Behaviour,
                 public PointerDownReceiver,
                 public PointerUpReceiver,
                 public PointerClickReceiver,
                 public DragBeginReceiver,
                 public DragReceiver,
                 public DragEndReceiver {
public:
    // Not owned, and Write uses it without a null check, so it must be set before the first event
    // arrives. Listen does that right after adding the component.
    std::vector<std::string>* log = nullptr;
    void Write(const char* kind, const PointerEventData& e) {
        // The casts to int cut off any fraction, so a press at (100, 200) on "Surface" logs
        // exactly "Surface:down@100,200" and whole sequences can be compared as strings.
        log->push_back(GetSceneObject().Name() + ":" + kind + "@" + std::to_string(int(e.position.x)) + "," + std::to_string(int(e.position.y)));
    }
    void WhenPointerDown(const PointerEventData& e) override { Write("down", e); }
    void WhenPointerUp(const PointerEventData& e) override { Write("up", e); }
    void WhenPointerClick(const PointerEventData& e) override { Write("click", e); }
    void WhenDragBegin(const PointerEventData& e) override { Write("begin", e); }
    void WhenDrag(const PointerEventData& e) override { Write("drag", e); }
    void WhenDragEnd(const PointerEventData& e) override { Write("end", e); }
};

class ClickOnly : public Behaviour, public PointerClickReceiver {
public:
    std::vector<std::string>* log = nullptr;
    void WhenPointerClick(const PointerEventData&) override { log->push_back(GetSceneObject().Name() + ":click"); }
};

// Takes no down, up or click events, so a press can belong to another object while this one
// receives the drag. Entries carry no object name, so they suit a test with a single listener.
class DragOnly : public Behaviour, public DragBeginReceiver, public DragReceiver, public DragEndReceiver {
public:
    std::vector<std::string>* log = nullptr;
    void WhenDragBegin(const PointerEventData&) override { log->push_back("begin"); }
    void WhenDrag(const PointerEventData&) override { log->push_back("drag"); }
    void WhenDragEnd(const PointerEventData&) override { log->push_back("end"); }
};

// Throws from its handler to show what happens to the other receivers on the same object.
class Thrower : public Behaviour, public PointerDownReceiver {
public:
    void WhenPointerDown(const PointerEventData&) override { throw InvalidOperationError("boom"); }
};

class EventsTest : public UiTesting::UiTest {
protected:
    std::vector<std::string> log;
    // R needs a public log pointer to a vector of strings. Every listener of a test writes into
    // the same log, so the entries also show the order of events between objects.
    template <class R>
    R* Listen(SceneObject* o) {
        auto* r = o->AddComponent<R>();
        r->log = &log;
        return r;
    }
    // Gives only the topmost hit at a screen pixel. A null result from Raycast becomes "none", so
    // misses can be compared like any other name.
    std::string HitName(Vec2 p) {
        Graphic* g = Runtime::Current().Service<EventSystem>().Raycast(p);
        return g ? g->GetSceneObject().Name() : "none";
    }
};

TEST_F(EventsTest, RaycastFollowsDrawOrderAndCanvasSortOrder) {
    // High is created before Low, so only its sort order of 5 can put it on top; going by creation
    // order would give the opposite answer at x 360.
    SceneObject* high = MakeCanvas("High", 5);  // created first, drawn last
    SceneObject* low = MakeCanvas("Low", 0);
    // Positions are offsets from the parent's centre. The canvas centre is x 540, so a width of
    // 400 gives 340..740; Child sits on LowSecond's centre at 640 and gets 615..665.
    MakeImage("LowFirst", low, {0, 0}, {400, 400});
    Image* second = MakeImage("LowSecond", low, {100, 0}, {400, 400});
    MakeImage("Child", &second->GetSceneObject(), {0, 0}, {50, 50});
    MakeImage("HighImage", high, {-250, 0}, {200, 200});  // x 190..390
    // LowFirst covers x 340..740, LowSecond 440..840, Child 615..665.
    struct Case { float x; const char* want; };
    // Each x picks a different overlap: 590 lies in both Low images but left of Child, 640 lies in
    // all three, and 360 lies in HighImage and LowFirst. The height 960 is the middle of the
    // screen, which every image crosses.
    const Case cases[] = {
        {400, "LowFirst"},   // only the first sibling is there
        {590, "LowSecond"},  // the later sibling covers the earlier one
        {640, "Child"},      // children over their parent
        {360, "HighImage"},  // the higher canvas covers the lower one
        {10, "none"},
    };
    for (const Case& k : cases) EXPECT_EQ(HitName({k.x, 960}), k.want) << k.x;

    auto& es = Runtime::Current().Service<EventSystem>();
    // RaycastAll also lists what is covered, topmost first, so this checks the complete order
    // where HitName sees only its head.
    auto names = [&](float x) {
        std::vector<std::string> out;
        for (auto& h : es.RaycastAll({x, 960})) out.push_back(h.graphic->GetSceneObject().Name());
        return out;
    };
    EXPECT_EQ(names(360), (std::vector<std::string>{"HighImage", "LowFirst"}));
    EXPECT_EQ(names(640), (std::vector<std::string>{"Child", "LowSecond", "LowFirst"}));

    // -1 is below Low's 0, so the canvases swap places. The change must reach the very next
    // raycast, as no frame runs in between.
    high->GetComponent<Canvas>()->SetSortOrder(-1);
    EXPECT_EQ(HitName({360, 960}), "LowFirst");
}

TEST_F(EventsTest, AFullScreenLayerSwallowsTheClickOfTheButtonBelow) {
    SceneObject* canvas = MakeCanvas();
    Image* buttonImage = MakeImage("Button", canvas, {0, 0}, {300, 120});
    auto* button = buttonImage->GetSceneObject().AddComponent<Button>();
    int clicks = 0;
    auto sub = button->OnClick().Subscribe([&] { ++clicks; });
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);

    // Added after the button, so it is the later sibling and lies on top. It has no click receiver
    // of its own, yet the tap still does not reach the button, because the two are siblings and
    // not parent and child.
    Image* fade = MakeCover("Fade", canvas);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    // Not a raycast target any more: input goes through again.
    fade->SetRaycastTarget(false);
    Tap({540, 960});
    EXPECT_EQ(clicks, 2);
    // An inactive layer neither draws nor catches.
    fade->SetRaycastTarget(true);
    // The raycast target is on again, so only the inactive state can explain the next click
    // getting through.
    fade->GetSceneObject().SetActive(false);
    Tap({540, 960});
    EXPECT_EQ(clicks, 3);
}

TEST_F(EventsTest, CanvasGroupsCascadeBlockingInteractivityAndAlpha) {
    SceneObject* canvas = MakeCanvas();
    // Mind the names: this cover is the object called "Outer", while the variable outer below
    // holds the object called "Group". A hit on "Outer" therefore means that the pointer passed
    // through both groups.
    MakeCover("Outer", canvas);  // what lies below the groups
    // Anchors from (0, 0) to (1, 1) with no extra size stretch the group over the canvas, so the
    // button inside is still centred on (540, 960).
    SceneObject* outer = MakeElement("Group", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* outerGroup = outer->AddComponent<CanvasGroup>();
    SceneObject* inner = MakeElement("Inner", outer, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    Image* img = MakeImage("Button", inner, {0, 0}, {300, 120});
    auto* button = img->GetSceneObject().AddComponent<Button>();
    int clicks = 0;
    auto sub = button->OnClick().Subscribe([&] { ++clicks; });

    outerGroup->SetAlpha(0.5f);
    innerGroup->SetAlpha(0.5f);
    // Alphas multiply down the hierarchy: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(CanvasGroup::StateFor(img->GetSceneObject()).alpha, 0.25f);
    Frames(1);
    const auto& quads = Batch().ScreenQuads();
    ASSERT_FALSE(quads.empty());
    // The button is the last element in draw order, so its quad is at the back of the list. The
    // combined alpha has to arrive in the vertex colour, not just in the group state.
    EXPECT_FLOAT_EQ(quads.back().v[0].color.a, 0.25f);

    // A non-interactable group above: the button still catches the pointer but does not click.
    outerGroup->SetInteractable(false);
    // The inner group still allows interaction; one group above that forbids it is enough.
    EXPECT_FALSE(button->IsInteractable());
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(HitName({540, 960}), "Button");
    // Restored so that the steps below depend on blocking alone.
    outerGroup->SetInteractable(true);

    // Not blocking: the pointer passes to what lies below (the "Outer" cover).
    innerGroup->SetBlocksRaycasts(false);
    // Only the inner group has stopped blocking; the outer one still blocks. As with
    // interactivity, a single group that says no decides for everything inside it.
    EXPECT_EQ(HitName({540, 960}), "Outer");
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    // A group that ignores its parents restarts the combination; a disabled group counts for nothing.
    innerGroup->SetBlocksRaycasts(true);
    // Without the ignore flag on the inner group this would let the pointer through again. With it
    // the inner group alone counts, so the button is hit and the alpha is 0.5 instead of 0.25.
    outerGroup->SetBlocksRaycasts(false);
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_EQ(HitName({540, 960}), "Button");
    EXPECT_FLOAT_EQ(CanvasGroup::StateFor(img->GetSceneObject()).alpha, 0.5f);
    // Disabling the group drops its ignore flag along with its own values, so the outer group's
    // non-blocking setting reaches the button again.
    innerGroup->SetEnabled(false);
    EXPECT_EQ(HitName({540, 960}), "Outer");
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventsTest, DragSequenceDeliversPositionsInPixelsFromTheBottomLeft) {
    SceneObject* canvas = MakeCanvas();
    Image* surface = MakeCover("Surface", canvas);
    Listen<Recorder>(&surface->GetSceneObject());
    Down({100, 200});
    MoveTo({103, 200});  // under the threshold: no drag yet
    // The first move past the threshold delivers begin and drag together, both at the current
    // position (130, 240) and not at the press point.
    MoveTo({130, 240});
    MoveTo({130, 240});  // no movement: no drag event
    MoveTo({160, 300});
    // The order on release is up, click, end. The click is still delivered after a drag because
    // the object that was pressed is also the one dragged and the one under the release.
    Up({160, 300});
    const std::vector<std::string> want = {"Surface:down@100,200", "Surface:begin@130,240", "Surface:drag@130,240",
                                           "Surface:drag@160,300", "Surface:up@160,300",    "Surface:click@160,300",
                                           "Surface:end@160,300"};
    EXPECT_EQ(log, want);
}

TEST_F(EventsTest, PointerEventsExposesEveryEventAsASignal) {
    SceneObject* canvas = MakeCanvas();
    Image* surface = MakeCover("Surface", canvas);
    auto* events = surface->GetSceneObject().AddComponent<PointerEvents>();
    std::vector<std::string> seen;
    std::vector<Disposable> subs;
    // The handler copies the pointer k, which is fine because each caller passes a string literal,
    // and refers to seen, which must outlive the subscriptions.
    auto note = [&](const char* k) { return [&seen, k](const PointerEventData& e) { seen.push_back(std::string(k) + std::to_string(int(e.delta.x))); }; };
    subs.push_back(events->OnPointerDown().Subscribe(note("down")));
    subs.push_back(events->OnDragBegin().Subscribe(note("begin")));
    subs.push_back(events->OnDrag().Subscribe(note("drag")));
    subs.push_back(events->OnDragEnd().Subscribe(note("end")));
    subs.push_back(events->OnPointerUp().Subscribe(note("up")));
    subs.push_back(events->OnPointerClick().Subscribe(note("click")));
    // The number is the horizontal step since the previous position: 500 to 540 gives 40 for both
    // begin and drag, 540 to 520 gives -20, and the release happens without movement, so up, click
    // and end show 0.
    Down({500, 500});
    MoveTo({540, 500});
    MoveTo({520, 500});
    Up({520, 500});
    EXPECT_EQ(seen, (std::vector<std::string>{"down0", "begin40", "drag40", "drag-20", "up0", "click0", "end0"}));
}

TEST_F(EventsTest, ADragTakenByAnotherObjectCancelsTheClick) {
    SceneObject* canvas = MakeCanvas();
    Image* list = MakeCover("List", canvas);
    Listen<DragOnly>(&list->GetSceneObject());
    // The row is a child of the list and covers y 910..1010. The move to 1000 therefore stays on
    // the row, and the lost click is due to the drag, not to leaving the button.
    Image* row = MakeImage("Row", &list->GetSceneObject(), {0, 0}, {400, 100});
    auto* button = row->GetSceneObject().AddComponent<Button>();
    int clicks = 0;
    auto sub = button->OnClick().Subscribe([&] { ++clicks; });
    // The row's button takes the press, the list the drag: once the list drags, the press is over.
    Down({540, 960});
    EXPECT_EQ(button->State(), SelectableState::Pressed);
    MoveTo({540, 1000});
    // The button goes back to Normal as soon as the drag begins, before the pointer is released.
    EXPECT_EQ(button->State(), SelectableState::Normal);
    Up({540, 1000});
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "drag", "end"}));
    EXPECT_EQ(clicks, 0);
    // The cancellation lasts for that one press only; a fresh tap without movement clicks as
    // usual.
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, ReleasingAwayFromThePressedObjectGivesNoClick) {
    SceneObject* canvas = MakeCanvas();
    Image* a = MakeImage("A", canvas, {-200, 0}, {100, 100});
    Image* b = MakeImage("B", canvas, {200, 0}, {100, 100});
    Listen<ClickOnly>(&a->GetSceneObject());
    Listen<ClickOnly>(&b->GetSceneObject());
    // x 340 is the centre of A and 740 the centre of B. Both listen for clicks, so an empty log
    // shows that neither the pressed object nor the one under the release gets one.
    Down({340, 960});
    Up({740, 960});
    EXPECT_TRUE(log.empty());
}

TEST_F(EventsTest, AHandlerExceptionIsLoggedAndOthersStillRun) {
    SceneObject* canvas = MakeCanvas();
    Image* img = MakeCover("Surface", canvas);
    // Sits on the same object as the Recorder and is added before it, so the logged "down" shows
    // that one throwing receiver does not end the delivery.
    img->GetSceneObject().AddComponent<Thrower>();
    Listen<Recorder>(&img->GetSceneObject());
    Down({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"Surface:down@10,10"}));
    EXPECT_EQ(Logged().Count("Unhandled exception in a pointer event handler: boom"), 1);
}

TEST_F(EventsTest, TwoPointersAreTrackedSeparately) {
    SceneObject* canvas = MakeCanvas();
    Image* left = MakeImage("Left", canvas, {-300, 0}, {200, 200});
    Image* right = MakeImage("Right", canvas, {300, 0}, {200, 200});
    Listen<Recorder>(&left->GetSceneObject());
    Listen<Recorder>(&right->GetSceneObject());
    // The second argument is the pointer's id. Both presses are held at once and released in
    // reverse order; with one shared press state the right press would replace the left one and
    // "Left:click" would be missing.
    Down({240, 960}, 0);
    Down({840, 960}, 1);
    Up({840, 960}, 1);
    Up({240, 960}, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Left:down@240,960", "Right:down@840,960", "Right:up@840,960", "Right:click@840,960",
                                             "Left:up@240,960", "Left:click@240,960"}));
}

TEST_F(EventsTest, RootCanvasesFollowNestingEnablingAndReparenting) {
    using Engine::Canvas;
    Engine::SceneObject* outer = MakeCanvas("Outer");
    Engine::SceneObject* holder = MakeElement("Holder", outer, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Holder, which has no canvas, stands between the two, so nesting has to be found through all
    // ancestors and not just the direct parent.
    Engine::SceneObject* innerObject = MakeElement("Inner", holder, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Canvas* inner = innerObject->AddComponent<Canvas>();
    Engine::SceneObject* other = MakeCanvas("Other");
    auto roots = [] {
        std::vector<std::string> names;
        for (Canvas* c : Engine::Runtime::Current().Service<Engine::EventSystem>().RootCanvases()) names.push_back(c->GetSceneObject().Name());
        // Sorted because this test is about which canvases are roots, not about their order.
        std::sort(names.begin(), names.end());
        return names;
    };
    // Every step asks first, so an answer kept from before the change would show.
    EXPECT_EQ(roots(), (std::vector<std::string>{"Other", "Outer"}));
    EXPECT_FALSE(inner->IsRootCanvas());
    // A disabled canvas is no root itself and no longer counts as a parent canvas, so Inner takes
    // over as a root.
    outer->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_TRUE(inner->IsRootCanvas());
    EXPECT_EQ(roots(), (std::vector<std::string>{"Inner", "Other"}));
    outer->GetComponent<Canvas>()->SetEnabled(true);
    EXPECT_FALSE(inner->IsRootCanvas());
    // Only Holder moves; Inner's own parent stays the same, yet its root state must change with
    // its ancestor's.
    holder->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(inner->IsRootCanvas());
    holder->GetTransform().SetParent(&other->GetTransform());
    EXPECT_FALSE(inner->IsRootCanvas());
    EXPECT_EQ(roots(), (std::vector<std::string>{"Other", "Outer"}));
    Engine::SceneObject* wrapper = World().CreateObject("Wrapper");
    // Other is moved while Wrapper is still a plain object. It stops being a root only when the
    // canvas is added above it, without any change of parent at that moment.
    other->GetTransform().SetParent(&wrapper->GetTransform());
    wrapper->AddComponent<Engine::RectTransform>();
    wrapper->AddComponent<Canvas>();
    EXPECT_FALSE(other->GetComponent<Canvas>()->IsRootCanvas());
    EXPECT_EQ(roots(), (std::vector<std::string>{"Outer", "Wrapper"}));
}

TEST_F(EventsTest, CanvasesKeepTheirJoiningOrderThroughLeavingRejoiningAndSqueezing) {
    // Equal sort orders draw and take hits in the order the canvases joined; a canvas that leaves and
    // comes back joins at the end. Enough leave that the list is squeezed on the way.
    std::vector<Engine::SceneObject*> canvases;
    for (int i = 0; i < 8; ++i) canvases.push_back(MakeCanvas("C" + std::to_string(i)));
    // Left unsorted on purpose, since the order is what is being checked.
    auto order = [] {
        std::string names;
        for (Engine::Canvas* c : Engine::Runtime::Current().Service<Engine::EventSystem>().RootCanvases())
            names += c->GetSceneObject().Name() + " ";
        return names;
    };
    EXPECT_EQ(order(), "C0 C1 C2 C3 C4 C5 C6 C7 ");
    for (int i : {1, 3, 4, 6, 0}) canvases[i]->GetComponent<Engine::Canvas>()->SetEnabled(false);
    EXPECT_EQ(order(), "C2 C5 C7 ");
    // C3 comes back before C0, so the result "C3 C0" follows the order of rejoining and not that
    // of creation.
    canvases[3]->GetComponent<Engine::Canvas>()->SetEnabled(true);
    canvases[0]->GetComponent<Engine::Canvas>()->SetEnabled(true);
    canvases[3]->GetComponent<Engine::Canvas>()->SetEnabled(true);  // already in: joins once
    EXPECT_EQ(order(), "C2 C5 C7 C3 C0 ");
    World().DestroyImmediate(canvases[5]);
    // Switching the object off and on counts as leaving and rejoining, just like the component's
    // enabled flag, so C2 moves from the front to the end.
    canvases[2]->SetActive(false);
    canvases[2]->SetActive(true);
    EXPECT_EQ(order(), "C7 C3 C0 C2 ");
}

}  // namespace EventsTest
