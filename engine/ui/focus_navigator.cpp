/*
 * Turns keyboard, d-pad and stick input into ring moves, slider steps and clicks, and draws the
 * ring from the same state. Process reads the input and calls Move, Next, Submit or Reveal, which
 * work out afresh what can be focused, so no widget list or rectangle is kept between calls. What
 * lasts is the focused handle, the shown flag, the trail of earlier widgets and the hold state for
 * repeats. SetFocused writes the trail and Reveal walks it backwards to decide where the ring
 * returns to.
 */
#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/main_loop.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/platform/input.h"
#include "engine/render/ui_batch.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_default.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"

namespace Engine {

ENGINE_REFLECT(FocusDefault, "Engine.UI.FocusDefault") { r.Base<Behaviour>().Field("priority", &FocusDefault::_priority); }

namespace {

// A held direction moves again after this long, then at this interval (real seconds).
constexpr double kRepeatDelay = 0.4;
constexpr double kRepeatInterval = 0.15;
// How far a stick must lean to count as a direction, and how near the centre it must come back.
constexpr float kStickOn = 0.5f;
constexpr float kStickOff = 0.3f;
// The longest trail SetFocused keeps; beyond it the oldest widget is dropped.
constexpr std::size_t kTrail = 8;

Vec2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// An object whose transform is no RectTransform gives a default Rect, so callers need no null
// check.
Rect ScreenRectOf(SceneObject& o) {
    auto* rt = dynamic_cast<RectTransform*>(&o.GetTransform());
    return rt ? rt->ScreenRect() : Rect{};
}

// The walk starts at the child itself, so an object counts as under itself. IsFocusable needs that
// for a widget that carries its own graphic.
bool IsUnder(const SceneObject* child, const SceneObject& ancestor) {
    for (const SceneObject* p = child; p; p = p->Parent())
        if (p == &ancestor) return true;
    return false;
}

// Screen y grows upward here, as ReadsBefore also assumes: Up is +y and the larger y is the higher
// row.
Vec2 UnitOf(FocusDirection d) {
    switch (d) {
        case FocusDirection::Up: return {0, 1};
        case FocusDirection::Down: return {0, -1};
        case FocusDirection::Left: return {-1, 0};
        case FocusDirection::Right: return {1, 0};
    }
    return {};
}

// Reading order: rows from the top (centres within half a small widget of each other share a row),
// then left to right.
bool ReadsBefore(const Rect& a, const Rect& b) {
    const float ay = a.y + a.height / 2, by = b.y + b.height / 2;
    // With heights 40 and 20 the limit is 10: centres at y 108 and 100 share a row and x decides,
    // while 112 and 100 do not, and the higher one comes first.
    const float row = std::min(a.height, b.height) / 2;
    if (std::abs(ay - by) > row) return ay > by;
    return a.x < b.x;
}

}  // namespace

FocusNavigator::FocusNavigator(Runtime& runtime) : _runtime(runtime) {
    // The handler holds a raw pointer to this navigator, so the object must stay at its address
    // for as long as the loop can run the handler.
    _handlerKey = runtime.Loop().AddHandler(FramePhase::Update, [this] { Process(); });
}

FocusNavigator::~FocusNavigator() = default;  // the loop goes with the runtime, after its services

// Null covers two cases: no current runtime, and a runtime that has no navigator yet.
FocusNavigator* FocusNavigator::Current() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindService<FocusNavigator>() : nullptr;
}

bool FocusNavigator::InUseNow() {
    const FocusNavigator* n = Current();
    return n && n->RingShown();
}

// The focused widget and the trail are left alone, so after enabling again the next navigation
// input finds its way back to the same widget.
void FocusNavigator::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) _shown = false;
}

Selectable* FocusNavigator::WidgetOn(SceneObject& object) const {
    for (Selectable* s : object.GetComponents<Selectable>())
        if (s->IsActiveAndEnabled()) return s;
    return nullptr;
}

// Runs the plain state checks first and the raycast last. Every step must pass, and the answer
// holds just for this moment, since layout, groups and covering graphics can change between
// frames.
bool FocusNavigator::IsFocusable(SceneObject& object) {
    if (object.IsDestroyRequested() || !object.ActiveInHierarchy() || !WidgetOn(object)) return false;
    if (!CanvasGroup::StateFor(object).interactable) return false;
    // The root canvas decides the render mode, so a widget on a nested canvas climbs until it
    // reaches one. Each round starts again from the nested canvas's parent object, and running out
    // of parents gives null, which means not focusable.
    Canvas* canvas = object.GetComponentInParent<Canvas>();
    while (canvas && !canvas->IsRootCanvas()) canvas = canvas->GetSceneObject().Parent() ? canvas->GetSceneObject().Parent()->GetComponentInParent<Canvas>() : nullptr;
    if (!canvas || canvas->RenderMode() != CanvasRenderMode::ScreenSpaceOverlay) return false;
    const Vec2 c = Centre(ScreenRectOf(object));
    if (c.x < 0 || c.y < 0 || c.x > Screen::Width() || c.y > Screen::Height()) return false;
    EventSystem* events = _runtime.FindService<EventSystem>();
    // Without an event system nothing is hit, so nothing is focusable.
    Graphic* top = events ? events->Raycast(c) : nullptr;
    // The topmost graphic may be the widget's own or a descendant's, such as a label. A graphic
    // from elsewhere lying over the centre makes the widget unfocusable.
    return top && IsUnder(&top->GetSceneObject(), object);
}

std::vector<SceneObject*> FocusNavigator::Focusable() {
    std::vector<SceneObject*> out;
    EventSystem* events = _runtime.FindService<EventSystem>();
    if (!events) return out;
    for (Canvas* canvas : events->RootCanvases()) {
        if (canvas->RenderMode() != CanvasRenderMode::ScreenSpaceOverlay) continue;
        for (Selectable* s : canvas->GetSceneObject().GetComponentsInChildren<Selectable>()) {
            SceneObject& o = s->GetSceneObject();
            // An object with several Selectables turns up once for each of them; the search keeps
            // it in the list once and comes before the costlier IsFocusable.
            if (std::find(out.begin(), out.end(), &o) == out.end() && IsFocusable(o)) out.push_back(&o);
        }
    }
    // Move and FirstFocusable settle ties by this order, and Next steps through it.
    std::stable_sort(out.begin(), out.end(), [](SceneObject* a, SceneObject* b) { return ReadsBefore(ScreenRectOf(*a), ScreenRectOf(*b)); });
    return out;
}

// The comparison is strict, so equal priorities go to the earlier widget in reading order: of 1, 3
// and 3 the first 3 wins. A negative priority such as -5 still beats widgets without a marker.
SceneObject* FocusNavigator::FirstFocusable() {
    const std::vector<SceneObject*> all = Focusable();
    SceneObject* best = nullptr;
    int bestPriority = std::numeric_limits<int>::min();
    for (SceneObject* o : all)
        if (FocusDefault* d = o->GetComponent<FocusDefault>(); d && d->IsActiveAndEnabled() && d->Priority() > bestPriority) {
            best = o;
            bestPriority = d->Priority();
        }
    if (best) return best;
    return all.empty() ? nullptr : all.front();
}

void FocusNavigator::SetFocused(SceneObject* object) {
    if (object == _focused.Get()) return;
    if (SceneObject* old = _focused.Get()) {
        // Removing the old widget before appending it keeps it in the trail once, at its latest
        // place: leaving A with the trail A, B, C gives B, C, A. Handles of destroyed objects go
        // in the same pass.
        std::erase_if(_trail, [old](const Handle<SceneObject>& h) { return !h || h.Get() == old; });
        _trail.emplace_back(old);
        if (_trail.size() > kTrail) _trail.erase(_trail.begin());
    }
    _focused = object;
}

// Tries the current focus, then the trail from its newest entry, then the first widget of the
// screen. If all three fail, the focus becomes null and the ring stays hidden, but the widget just
// left goes on the trail and can be found again later.
void FocusNavigator::Reveal() {
    if (SceneObject* f = _focused.Get(); f && IsFocusable(*f)) {
        _shown = true;
        return;
    }
    // Back along the trail to a widget that is there again (the button that opened a closed pop-up).
    for (auto it = _trail.rbegin(); it != _trail.rend(); ++it)
        if (SceneObject* o = it->Get(); o && IsFocusable(*o)) {
            SceneObject* back = o;
            // The base of the next reverse iterator points at the element just found, so it goes
            // together with all newer ones. With the trail A, B, C, where C is gone and B is back,
            // the focus is B and the trail is A.
            _trail.erase(std::next(it).base(), _trail.end());
            // Set directly, because SetFocused would put the widget that just went away onto the
            // trail.
            _focused = back;
            _shown = true;
            return;
        }
    SetFocused(FirstFocusable());
    _shown = _focused.Get() != nullptr;
}

bool FocusNavigator::Focus(SceneObject* object) {
    if (!object || !IsFocusable(*object)) return false;
    SetFocused(object);
    _shown = true;
    return true;
}

bool FocusNavigator::Move(FocusDirection direction) {
    // With a hidden ring the first input just shows it; the direction itself is not applied.
    if (!RingShown()) {
        Reveal();
        return RingShown();
    }
    SceneObject* from = _focused.Get();
    const Rect a = ScreenRectOf(*from);
    const Vec2 c = Centre(a), dir = UnitOf(direction);
    const bool vertical = direction == FocusDirection::Up || direction == FocusDirection::Down;
    SceneObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (SceneObject* o : Focusable()) {
        if (o == from) continue;
        const Rect b = ScreenRectOf(*o);
        const Vec2 d = Centre(b) - c;
        const float along = d.x * dir.x + d.y * dir.y;
        // A widget must lie more than one pixel ahead, which leaves out those behind and those
        // level with this one.
        if (along <= 1) continue;
        // Sideways distance between the two rectangles, 0 when they overlap across the direction.
        const float gap = vertical ? std::max({0.0f, b.x - (a.x + a.width), a.x - (b.x + b.width)})
                                   : std::max({0.0f, b.y - (a.y + a.height), a.y - (b.y + b.height)});
        const float off = vertical ? std::abs(d.x) : std::abs(d.y);
        // The lowest score wins, and being out of line costs more than distance. Going down
        // between widgets 100 wide, one straight below at 60 scores 60; one 40 below but 130 to
        // the side has a gap of 30 and scores 40 + 60 + 32.5 = 132.5.
        const float score = along + 2 * gap + 0.25f * off;
        if (score < bestScore) bestScore = score, best = o;
    }
    if (!best) return false;
    SetFocused(best);
    return true;
}

bool FocusNavigator::Next() {
    if (!RingShown()) {
        Reveal();
        return RingShown();
    }
    const std::vector<SceneObject*> all = Focusable();
    if (all.empty()) return false;
    auto it = std::find(all.begin(), all.end(), _focused.Get());
    // A focus that is no longer in the list starts again at the front, as the last widget does.
    // With a single widget the ring stays where it is and the call still returns true.
    SceneObject* next = it == all.end() || std::next(it) == all.end() ? all.front() : *std::next(it);
    SetFocused(next);
    return true;
}

bool FocusNavigator::Submit() {
    SceneObject* f = _focused.Get();
    // RingShown comes first because it guarantees that f is not null.
    if (!RingShown() || !IsFocusable(*f)) return false;
    for (const auto& c : f->Components())
        if (auto* receiver = dynamic_cast<PointerClickReceiver*>(c.get()); receiver && !c->IsDestroyRequested()) {
            // Delivered as the event system delivers a release over the press target, at its centre.
            PointerEventData e;
            // Equal press and release positions make this a click without any pointer travel.
            e.position = e.pressPosition = Centre(ScreenRectOf(*f));
            e.pressTarget = f;
            e.raycastTarget = f;
            receiver->WhenPointerClick(e);
            // The first click receiver takes the press. Leaving at once also means the component
            // list is not touched again after a handler that may have changed it.
            return true;
        }
    return false;
}

Rect FocusNavigator::RingRect() {
    if (!RingShown()) return {};
    const Rect r = ScreenRectOf(*_focused.Get());
    // 0.8 % of the shorter screen side, at least 4 pixels: 9 at 1920x1080, 4 at 640x400.
    const float margin = std::max(4.0f, std::round(std::min(Screen::Width(), Screen::Height()) * 0.008f));
    return {r.x - margin, r.y - margin, r.width + 2 * margin, r.height + 2 * margin};
}

void FocusNavigator::SubmitRing(Render::UiBatch& batch) {
    if (!RingShown()) return;
    const Rect r = RingRect();
    const float t = std::max(3.0f, std::round(std::min(Screen::Width(), Screen::Height()) * 0.006f));
    auto bar = [&batch](float x, float y, float w, float h, const Color& colour) {
        Render::UiQuad q;
        const Vec3 corners[4] = {{x, y, 0}, {x, y + h, 0}, {x + w, y + h, 0}, {x + w, y, 0}};
        // Texture v runs down while screen y runs up, so the lower corners get v = 1.
        const Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        for (int i = 0; i < 4; ++i) q.v[i] = {corners[i], uv[i], colour};
        batch.SubmitScreenQuad(q);
    };
    // A light frame inside a dark one: it stands out on light and dark screens alike.
    auto frame = [&](Rect f, float thickness, const Color& colour) {
        bar(f.x, f.y, f.width, thickness, colour);
        bar(f.x, f.y + f.height - thickness, f.width, thickness, colour);
        // The side bars stop short of the top and bottom ones, so no corner is drawn twice; the
        // dark colour is translucent and would show darker there.
        bar(f.x, f.y + thickness, thickness, f.height - 2 * thickness, colour);
        bar(f.x + f.width - thickness, f.y + thickness, thickness, f.height - 2 * thickness, colour);
    };
    // With t = 6 the dark frame reaches from 6 pixels outside r to 12 inside. The light one,
    // submitted second, covers 0 to 6 and leaves a dark edge of 6 on either side.
    frame({r.x - t, r.y - t, r.width + 2 * t, r.height + 2 * t}, 3 * t, Color{0.02f, 0.03f, 0.06f, 0.9f});
    frame(r, t, Color{1.0f, 1.0f, 1.0f, 1.0f});
}

namespace {
// The first direction whose arrow key or D-pad button passes `key`/`pad` (held, or pressed this frame).
bool ArrowOrDPad(bool (*key)(Key), bool (*pad)(PadButton), FocusDirection& out) {
    struct Way {
        FocusDirection direction;
        Key key;
        PadButton button;
    };
    static constexpr Way kWays[] = {{FocusDirection::Up, Key::Up, PadButton::DPadUp},
                                    {FocusDirection::Down, Key::Down, PadButton::DPadDown},
                                    {FocusDirection::Left, Key::Left, PadButton::DPadLeft},
                                    {FocusDirection::Right, Key::Right, PadButton::DPadRight}};
    // Table order settles several keys at once: Up and Right together give Up.
    for (const Way& w : kWays)
        if (key(w.key) || pad(w.button)) {
            out = w.direction;
            return true;
        }
    return false;
}
}  // namespace

bool FocusNavigator::HeldDirection(FocusDirection& out) const {
    if (ArrowOrDPad(&Input::GetKey, &Input::GetPadButton, out)) return true;
    const float x = Input::GetPadAxis(PadAxis::LeftX), y = Input::GetPadAxis(PadAxis::LeftY);
    // The stronger axis is tested, against a limit that depends on how the previous frame left the
    // stick. A stick already leaning keeps its direction at 0.35 and loses it at 0.25.
    if (std::max(std::abs(x), std::abs(y)) < (_stickWasCentred ? kStickOn : kStickOff)) return false;
    // An exact diagonal counts as vertical: (0.6, 0.6) is Up, (0.7, -0.4) is Right.
    out = std::abs(x) > std::abs(y) ? (x > 0 ? FocusDirection::Right : FocusDirection::Left) : (y > 0 ? FocusDirection::Up : FocusDirection::Down);
    return true;
}

// Covers keys and d-pad; the stick has no press event, so Process detects its lean by comparing
// HeldDirection with the last frame.
bool FocusNavigator::DirectionPressedThisFrame(FocusDirection& out) const {
    return ArrowOrDPad(&Input::GetKeyDown, &Input::GetPadButtonDown, out);
}

void FocusNavigator::Process() {
    if (!_enabled) return;
    // Comes before the text field check, so a pointer press hides the ring during editing too.
    for (const PointerState& p : Input::Pointers())
        if (p.pressedThisFrame) _shown = false;
    if (EventSystem::TextInputActiveNow()) return;
    // The focused widget went away: the ring follows to where the focus goes back.
    if (_shown && (!_focused.Get() || !IsFocusable(*_focused.Get()))) Reveal();

    // A direction moves when it is pressed (or a stick leans into it), then again while it is held.
    const double now = Time::RealtimeSinceStartup();
    FocusDirection d = FocusDirection::Up;
    bool move = false;
    // A change of direction counts as a new press and restarts the long delay. Pressed at 10.0 s,
    // a direction moves at 10.0, then no sooner than 10.4 and 10.55.
    if (DirectionPressedThisFrame(d) || (HeldDirection(d) && (!_holding || d != _heldDirection))) {
        move = true;
        _nextRepeat = now + kRepeatDelay;
    } else if (_holding && HeldDirection(d) && d == _heldDirection && now >= _nextRepeat) {
        move = true;
        // Counted from this frame and not from the missed deadline, so a slow frame gives one move
        // instead of a burst.
        _nextRepeat = now + kRepeatInterval;
    }
    FocusDirection held = FocusDirection::Up;
    // Read again because d may be a fresh press that differs from what is held: pressing Right
    // while Up is down moves right once, and Up stays the held direction.
    _holding = HeldDirection(held);
    if (_holding) _heldDirection = held;
    // Updated after the last HeldDirection call, so all calls within a frame use the same stick
    // limit.
    _stickWasCentred = std::max(std::abs(Input::GetPadAxis(PadAxis::LeftX)), std::abs(Input::GetPadAxis(PadAxis::LeftY))) < kStickOff;
    if (move) {
        Slider* slider = RingShown() ? _focused->GetComponent<Slider>() : nullptr;
        // A focused slider takes Left and Right even at the end of its range; Up, Down or Tab
        // leave it. While the ring is hidden slider is null, so the first input shows the ring
        // without changing a value.
        if (slider && (d == FocusDirection::Left || d == FocusDirection::Right)) slider->Step(d == FocusDirection::Right ? 1 : -1);
        else Move(d);
    }

    if (Input::GetKeyDown(Key::Tab)) Next();
    if (Input::GetPadButtonDown(PadButton::A)) {
        if (RingShown()) Submit();
        else Reveal();
    } else if (Input::GetKeyDown(Key::Return) && RingShown()) {
        Submit();
    }
}

}  // namespace Engine
