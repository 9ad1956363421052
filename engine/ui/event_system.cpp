/*
 * Turns the frame's pointer states into press, drag, release and click calls on scene objects.
 * Each frame Process takes every pointer through Press, Move and Release as its state demands,
 * with a Track per pointer id remembering the targets chosen at the press. Those targets come from
 * Raycast, which walks the canvases front to back, and from a search up the parents for an object
 * that can receive the event. Targets are held as handles and looked up again before use, because
 * handlers may destroy objects between two steps.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"

namespace Engine {
namespace {

// A component that is not a Behaviour has no enabled state to ask for, so implementing R is enough
// for it.
template <class R>
bool Receives(const Component& c) {
    auto* r = dynamic_cast<const R*>(&c);
    if (!r) return false;
    auto* b = dynamic_cast<const Behaviour*>(&c);
    return !b || b->IsActiveAndEnabled();
}

/// The first object from `start` upward with an active receiver of R, or null.
template <class R>
SceneObject* FindReceiver(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->Parent())
        for (auto& c : o->Components())
            if (!c->IsDestroyRequested() && Receives<R>(*c)) return o;
    return nullptr;
}

// One of the three interfaces is enough, so an object that only wants the end of a drag still
// becomes its target.
bool HasDragReceiver(const Component& c) { return Receives<DragBeginReceiver>(c) || Receives<DragReceiver>(c) || Receives<DragEndReceiver>(c); }

SceneObject* FindDragReceiver(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->Parent())
        for (auto& c : o->Components())
            if (!c->IsDestroyRequested() && HasDragReceiver(*c)) return o;
    return nullptr;
}

/// Calls `call` on every active receiver of R on the object. Receivers run one by one; one that is
/// destroyed by an earlier one is skipped, and an exception is logged without stopping the others.
template <class R, class F>
void Deliver(SceneObject* target, F&& call) {
    if (!target) return;
    // Collected before the first call, since a handler may add or remove components and upset a
    // loop over the live list.
    std::vector<Handle<Component>> receivers;
    for (auto& c : target->Components())
        if (Receives<R>(*c)) receivers.emplace_back(c.get());
    for (auto& h : receivers) {
        Component* c = h.Get();
        // Asked again because an earlier receiver may have disabled this one or its object in the
        // meantime.
        if (!c || c->IsDestroyRequested() || !Receives<R>(*c)) continue;
        try {
            call(*dynamic_cast<R*>(c));
        } catch (const std::exception& e) {
            Log::Error(std::string("Unhandled exception in a pointer event handler: ") + e.what(), c);
        }
    }
}

}  // namespace

EventSystem::EventSystem(Runtime& runtime) {
    _handlerKey = runtime.Loop().AddHandler(FramePhase::Update, [this] { Process(); });
}

EventSystem::~EventSystem() = default;  // the loop is destroyed with the runtime, after services

void EventSystem::AddCanvas(Canvas* canvas) {
    if (!canvas) throw ArgumentNullError("canvas");
    _canvases.Add(canvas);
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
    if (canvas) _canvases.Remove(canvas);
}

std::vector<Canvas*> EventSystem::RootCanvases() const {
    std::vector<Canvas*> out;
    for (const Handle<Canvas>& h : _canvases.Items())
        if (Canvas* c = h.Get(); c && c->IsActiveAndEnabled() && !c->IsDestroyRequested() && c->IsRootCanvas()) out.push_back(c);
    // World canvases first: screen-space ones are drawn over the 3D pass.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        // Within each kind the sort order decides, and the stable sort leaves equal canvases in
        // registration order.
        const bool wa = a->RenderMode() == CanvasRenderMode::WorldSpace, wb = b->RenderMode() == CanvasRenderMode::WorldSpace;
        if (wa != wb) return wa;
        return a->SortOrder() < b->SortOrder();
    });
    return out;
}

void EventSystem::SetDragThreshold(float pixels) {
    // The negated comparison also rejects NaN, which would otherwise keep a drag from ever
    // starting.
    if (!(pixels >= 0)) throw ArgumentOutOfRangeError("pixels", "The drag threshold cannot be negative.");
    _dragThreshold = pixels;
}

bool EventSystem::RayFor(const Canvas& canvas, Vec2 screen, Vec3& origin, Vec3& direction) const {
    if (canvas.RenderMode() == CanvasRenderMode::ScreenSpaceOverlay) {
        origin = {screen.x, screen.y, 0};
        direction = {0, 0, 1};
        return true;
    }
    Camera* cam = canvas.EventCamera();
    if (!cam) cam = Camera::Main();
    if (!cam) return false;
    const Ray r = cam->ScreenPointToRay(screen);
    origin = r.origin;
    direction = r.direction;
    return true;
}

// Both loops run backwards over lists in drawing order, which is what puts the topmost hit first.
std::vector<RaycastHit> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<RaycastHit> hits;
    auto canvases = RootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        Vec3 origin, dir;
        if (!RayFor(*canvas, screen, origin, dir)) continue;
        const bool overlay = canvas->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay;
        // The walk appends, so the previous canvas's elements must go first. Keeping the vector as
        // a member reuses its storage.
        _scratch.clear();
        // The walk also applies the layout, so hits are tested against current rectangles rather
        // than those last drawn.
        WalkCanvas(*canvas, _scratch);
        for (auto e = _scratch.rbegin(); e != _scratch.rend(); ++e) {
            if (!e->graphic->RaycastTarget() || !e->group.blocksRaycasts) continue;
            if (overlay) {
                // Cheap rejection by the screen bounds of the corners before inverting the matrix.
                const Rect& r = e->local;
                float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
                // All four corners are needed because the element may be rotated. A 100 by 100
                // square turned by 45 degrees has bounds about 141 wide, so passing this test is
                // not yet a hit.
                for (Vec2 p : {Vec2{r.x, r.y}, Vec2{r.x, r.yMax()}, Vec2{r.xMax(), r.y}, Vec2{r.xMax(), r.yMax()}}) {
                    const Vec3 w = e->toWorld.MultiplyPoint({p.x, p.y, 0});
                    x0 = std::min(x0, w.x), x1 = std::max(x1, w.x), y0 = std::min(y0, w.y), y1 = std::max(y1, w.y);
                }
                // The half pixel of slack keeps rounding from rejecting points right on an edge.
                if (screen.x < x0 - 0.5f || screen.x > x1 + 0.5f || screen.y < y0 - 0.5f || screen.y > y1 + 0.5f) continue;
            }
            // Intersect the ray with the element's plane (local z = 0).
            const Mat4 inv = e->toWorld.Inverse();
            const Vec3 o = inv.MultiplyPoint(origin);
            const Vec3 d = inv.MultiplyVector(dir);
            // The ray runs parallel to the element's plane, and the division below would blow up.
            if (std::fabs(d.z) < 1e-9f) continue;
            // Solves o.z + d.z * t = 0: with o.z = -10 and d.z = 2, t is 5.
            const float t = -o.z / d.z;
            // A negative t lies behind the ray's start, which for a camera means behind the
            // viewer. Overlay rays start at z = 0 merely by convention, so elements on either side
            // of it count.
            if (!overlay && t < 0) continue;
            const Vec2 local{o.x + d.x * t, o.y + d.y * t};
            if (e->graphic->HitTest(local, e->local)) hits.push_back({e->graphic, canvas, local});
        }
    }
    return hits;
}

Graphic* EventSystem::Raycast(Vec2 screen) {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().graphic;
}

SceneObject* EventSystem::ClickReceiverOf(SceneObject* hit) { return FindReceiver<PointerClickReceiver>(hit); }

void EventSystem::SetSelected(SceneObject* object) {
    SceneObject* previous = _selected.Get();
    if (previous == object) return;
    // Stored before the old object is told, so its handler already sees the new selection.
    _selected = object;
    Deliver<DeselectReceiver>(previous, [](DeselectReceiver& r) { r.WhenDeselected(); });
}

bool EventSystem::TextInputActive() const {
    // Compares frame numbers, so the flag lapses by itself when the next frame begins.
    if (_textInputEndedFrame == Time::FrameCount()) return true;
    SceneObject* selected = _selected.Get();
    auto* field = selected ? selected->GetComponent<InputField>() : nullptr;
    return field && field->IsFocused();
}

void EventSystem::NoteTextInputEnded() { _textInputEndedFrame = Time::FrameCount(); }

bool EventSystem::TextInputActiveNow() {
    Runtime* runtime = Runtime::TryCurrent();
    EventSystem* es = runtime ? runtime->FindService<EventSystem>() : nullptr;
    return es && es->TextInputActive();
}

void EventSystem::Press(Track& t, const Vec2& pos) {
    Graphic* hit = Raycast(pos);
    SceneObject* hitObject = hit ? &hit->GetSceneObject() : nullptr;
    PointerEventData& d = t.data;
    d.position = d.pressPosition = pos;
    d.dragging = false;
    d.raycastTarget = hitObject;
    SceneObject* down = FindReceiver<PointerDownReceiver>(hitObject);
    SceneObject* click = FindReceiver<PointerClickReceiver>(hitObject);
    // An object that only takes clicks still becomes the press target and so gets selected,
    // although it receives no down event.
    d.pressTarget = down ? down : click;
    d.dragTarget = FindDragReceiver(hitObject);
    // Kept apart from the press target, since a child may take the press while its parent takes
    // the click.
    t.clickTarget = click;
    t.eligibleForClick = true;
    t.down = true;
    // Runs before the down event, so the old selection is told first. A press on nothing that
    // receives it clears the selection.
    SetSelected(d.pressTarget.Get());
    Deliver<PointerDownReceiver>(d.pressTarget.Get(), [&](PointerDownReceiver& r) { r.WhenPointerDown(d); });
}

void EventSystem::Move(Track& t) {
    PointerEventData& d = t.data;
    SceneObject* drag = d.dragTarget.Get();
    if (!drag) return;
    // Reaching the threshold is enough: with 5, a move from (100, 100) to (103, 104) starts the
    // drag.
    if (!d.dragging && Vec2::Distance(d.position, d.pressPosition) >= _dragThreshold) {
        d.dragging = true;
        Deliver<DragBeginReceiver>(drag, [&](DragBeginReceiver& r) { r.WhenDragBegin(d); });
        // Another object took the drag: the press is over for the one that took the down.
        if (d.pressTarget.Get() != drag) {
            Deliver<PointerUpReceiver>(d.pressTarget.Get(), [&](PointerUpReceiver& r) { r.WhenPointerUp(d); });
            d.pressTarget = nullptr;
            t.eligibleForClick = false;
        }
    }
    // The target is looked up again below because the begin handler may have destroyed it. The
    // delta is this frame's movement, not the distance from the press.
    if (d.dragging && (d.delta.x != 0 || d.delta.y != 0))
        Deliver<DragReceiver>(d.dragTarget.Get(), [&](DragReceiver& r) { r.WhenDrag(d); });
}

void EventSystem::Release(Track& t) {
    PointerEventData& d = t.data;
    Graphic* hit = Raycast(d.position);
    SceneObject* hitObject = hit ? &hit->GetSceneObject() : nullptr;
    d.raycastTarget = hitObject;
    Deliver<PointerUpReceiver>(d.pressTarget.Get(), [&](PointerUpReceiver& r) { r.WhenPointerUp(d); });
    SceneObject* click = t.clickTarget.Get();
    // Compares receivers, not graphics, so sliding from a button's label to its icon still clicks,
    // while releasing over another receiver does not.
    if (t.eligibleForClick && click && FindReceiver<PointerClickReceiver>(hitObject) == click) {
        // Counted before delivery, so the click handler already finds itself included.
        ++_clicks;
        _lastClicked = click;
        Deliver<PointerClickReceiver>(click, [&](PointerClickReceiver& r) { r.WhenPointerClick(d); });
    }
    if (d.dragging) Deliver<DragEndReceiver>(d.dragTarget.Get(), [&](DragEndReceiver& r) { r.WhenDragEnd(d); });
    // Cleared only now, so the up, click and end handlers can still tell that a drag was under
    // way.
    d.dragging = false;
    t.down = false;
}

void EventSystem::Process() {
    const auto& pointers = Input::Pointers();
    // A tracked press whose pointer vanished without a release ends as released where it was.
    for (auto& entry : _tracks) {
        const int id = entry.first;
        // Tracks already released stay in the map until the end of Process and must not be
        // released twice.
        if (!entry.second.down) continue;
        const bool present = std::any_of(pointers.begin(), pointers.end(), [id](const PointerState& p) { return p.id == id; });
        if (!present) Release(entry.second);
    }
    // Copies: handlers may inject input or change the pointer list's owner state.
    const std::vector<PointerState> snapshot = pointers;
    for (const PointerState& p : snapshot) {
        Track& t = _tracks[p.id];
        t.data.pointerId = p.id;
        // The input layer keeps only the latest position of a frame, so a press is placed there.
        if (p.pressedThisFrame || (p.held && !t.down)) {
            t.data.delta = {};
            Press(t, p.position);
        }
        if (!t.down) continue;
        // Taken before the position is overwritten. After a press in this same frame it is zero,
        // because Press has just stored that position.
        t.data.delta = p.position - t.data.position;
        t.data.position = p.position;
        Move(t);
        // A press and release within one frame both arrive, in order, in this single pass.
        if (p.releasedThisFrame || !p.held) Release(t);
    }
    // Done after the loops so that no reference into the map is cut off. It also removes the
    // entries that the lookup above created for pointers that are merely hovering.
    std::erase_if(_tracks, [](const auto& kv) { return !kv.second.down; });
}

}  // namespace Engine
