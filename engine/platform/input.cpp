/*
 * Queues input events and turns them into per-frame state. The Inject functions only append to one
 * pending list, and BeginFrame clears the previous frame's edges, text, scroll and deltas, then
 * applies the list in arrival order. The getters read the result, so what they return stays the
 * same between two BeginFrame calls unless Reset intervenes. Input and Screen share a single
 * process-wide state object, which is why Reset has to carry the screen size over.
 */
#include "engine/platform/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace Engine {
namespace {

// One record serves every kind of event, so fields are reused: down also means connected for
// ControllerEv, and pos.x carries the scroll steps or the axis value. The Inject functions fill it
// by position, so the order of the fields matters.
struct PendingEvent {
    enum Kind { KeyEv, PointerEv, MoveEv, TextEv, ScrollEv, PadButtonEv, PadAxisEv, ControllerEv } kind;
    Key key = Key::Space;
    int index = 0;  // pad button or axis
    bool down = false;
    int id = 0;
    Vec2 pos;
    std::string text;
};

struct InputState {
    std::array<bool, static_cast<int>(Key::Count)> held{}, downNow{}, upNow{};
    std::array<bool, static_cast<int>(PadButton::Count)> padHeld{}, padDownNow{}, padUpNow{};
    std::array<float, static_cast<int>(PadAxis::Count)> axes{};
    int controllers = 0;
    std::vector<PointerState> pointers;
    std::string text;
    float scroll = 0;
    std::vector<PendingEvent> pending;
    bool multiTouch = true;
    int width = 1080, height = 1920;
    std::optional<Rect> safeArea;
};

// Built on the first call, so it can be used however early that call comes.
InputState& S() {
    static InputState s;
    return s;
}

// The result points into the vector: adding, erasing or sorting pointers invalidates it.
PointerState* FindPointer(int id) {
    for (auto& p : S().pointers)
        if (p.id == id) return &p;
    return nullptr;
}

}  // namespace

bool Input::GetKeyDown(Key k) { return S().downNow[static_cast<int>(k)]; }
bool Input::GetKey(Key k) { return S().held[static_cast<int>(k)]; }
bool Input::GetKeyUp(Key k) { return S().upNow[static_cast<int>(k)]; }
const std::vector<PointerState>& Input::Pointers() { return S().pointers; }
// The front has the lowest id, because BeginFrame sorts. The address holds only until the next
// BeginFrame or Reset.
const PointerState* Input::PrimaryPointer() { return S().pointers.empty() ? nullptr : &S().pointers.front(); }
const std::string& Input::TextThisFrame() { return S().text; }
float Input::ScrollDelta() { return S().scroll; }
void Input::SetMultiTouchEnabled(bool enabled) { S().multiTouch = enabled; }
bool Input::MultiTouchEnabled() { return S().multiTouch; }

bool Input::GetPadButtonDown(PadButton b) { return S().padDownNow[static_cast<int>(b)]; }
bool Input::GetPadButton(PadButton b) { return S().padHeld[static_cast<int>(b)]; }
bool Input::GetPadButtonUp(PadButton b) { return S().padUpNow[static_cast<int>(b)]; }
float Input::GetPadAxis(PadAxis a) { return S().axes[static_cast<int>(a)]; }
int Input::ControllerCount() { return S().controllers; }

void Input::InjectKey(Key key, bool down) { S().pending.push_back({PendingEvent::KeyEv, key, 0, down, 0, {}, {}}); }
void Input::InjectPointer(int id, Vec2 position, bool down) { S().pending.push_back({PendingEvent::PointerEv, Key::Space, 0, down, id, position, {}}); }
void Input::InjectPointerMove(int id, Vec2 position) { S().pending.push_back({PendingEvent::MoveEv, Key::Space, 0, false, id, position, {}}); }
void Input::InjectText(const std::string& utf8) { S().pending.push_back({PendingEvent::TextEv, Key::Space, 0, false, 0, {}, utf8}); }
void Input::InjectScroll(float steps) { S().pending.push_back({PendingEvent::ScrollEv, Key::Space, 0, false, 0, {steps, 0}, {}}); }
void Input::InjectPadButton(PadButton button, bool down) {
    S().pending.push_back({PendingEvent::PadButtonEv, Key::Space, static_cast<int>(button), down, 0, {}, {}});
}
void Input::InjectPadAxis(PadAxis axis, float value) {
    const bool trigger = axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
    // NaN compares false with both bounds and would pass through clamp, so non-finite values
    // become 0 first. A stick at 1.7 gives 1, a trigger at -0.5 gives 0.
    value = std::clamp(std::isfinite(value) ? value : 0.0f, trigger ? 0.0f : -1.0f, 1.0f);
    S().pending.push_back({PendingEvent::PadAxisEv, Key::Space, static_cast<int>(axis), false, 0, {value, 0}, {}});
}
void Input::InjectControllerConnected(bool connected) {
    S().pending.push_back({PendingEvent::ControllerEv, Key::Space, 0, connected, 0, {}, {}});
}

// Call it once per frame, after the frame's events are injected: a second call would wipe the
// edges, text and scroll before the game reads them.
void Input::BeginFrame() {
    InputState& s = S();
    s.downNow.fill(false);
    s.upNow.fill(false);
    s.padDownNow.fill(false);
    s.padUpNow.fill(false);
    s.text.clear();
    s.scroll = 0;
    // Pointers released last frame are gone; the rest start the frame without edges.
    std::erase_if(s.pointers, [](const PointerState& p) { return !p.held; });
    // What remains here is held. A hovering pointer is not, so it was erased above and returns
    // with zero delta at its next move.
    for (auto& p : s.pointers) {
        p.pressedThisFrame = p.releasedThisFrame = false;
        p.delta = {};
    }
    auto events = std::move(s.pending);
    // A moved-from vector has unspecified contents; clearing it guarantees that no event is
    // applied twice.
    s.pending.clear();
    for (auto& e : events) {
        switch (e.kind) {
            case PendingEvent::KeyEv: {
                int k = static_cast<int>(e.key);
                // Edges come from changes of held, so a repeated down adds none. A press and
                // release queued in the same frame set both downNow and upNow and leave held
                // false, so a quick tap is not lost.
                if (e.down && !s.held[k]) s.downNow[k] = true;
                if (!e.down && s.held[k]) s.upNow[k] = true;
                s.held[k] = e.down;
                break;
            }
            case PendingEvent::PointerEv: {
                if (!s.multiTouch && e.id != 0) break;
                PointerState* p = FindPointer(e.id);
                if (e.down) {
                    // A new pointer starts at the event's position, which makes the delta below
                    // zero instead of a jump from the origin. p is taken after push_back, since
                    // that may reallocate.
                    if (!p) { s.pointers.push_back({e.id, e.pos, {}, false, false, false}); p = &s.pointers.back(); }
                    p->delta = p->delta + (e.pos - p->position);
                    p->position = e.pos;
                    // Pressing a pointer that is already held moves it without a second press
                    // edge.
                    if (!p->held) p->pressedThisFrame = true;
                    p->held = true;
                } else if (p) {
                    p->delta = p->delta + (e.pos - p->position);
                    p->position = e.pos;
                    p->held = false;
                    // The pointer stays listed with held false, so the game can see the release;
                    // the next BeginFrame erases it.
                    p->releasedThisFrame = true;
                }
                break;
            }
            case PendingEvent::MoveEv: {
                if (!s.multiTouch && e.id != 0) break;
                PointerState* p = FindPointer(e.id);
                if (!p) {
                    // A hovering mouse: tracked without being down.
                    s.pointers.push_back({e.id, e.pos, {}, false, false, false});
                    break;
                }
                // Adds up over the frame: moves from x 10 to 14 and then to 11 leave a delta of 1.
                p->delta = p->delta + (e.pos - p->position);
                p->position = e.pos;
                break;
            }
            case PendingEvent::PadButtonEv: {
                const int b = e.index;
                if (e.down && !s.padHeld[b]) s.padDownNow[b] = true;
                if (!e.down && s.padHeld[b]) s.padUpNow[b] = true;
                s.padHeld[b] = e.down;
                break;
            }
            case PendingEvent::PadAxisEv: s.axes[e.index] = e.pos.x; break;
            case PendingEvent::ControllerEv:
                // Never below zero, even when a removal arrives with none counted. With two
                // connected, one leaving gives 1 and the shared buttons and axes keep their state.
                s.controllers = std::max(0, s.controllers + (e.down ? 1 : -1));
                if (s.controllers == 0) {
                    // The last controller went: nothing stays held or tilted.
                    for (std::size_t b = 0; b < s.padHeld.size(); ++b)
                        if (s.padHeld[b]) s.padUpNow[b] = true;
                    s.padHeld.fill(false);
                    s.axes.fill(0.0f);
                }
                break;
            case PendingEvent::TextEv: s.text += e.text; break;
            case PendingEvent::ScrollEv: s.scroll += e.pos.x; break;
        }
    }
    // Arrival order does not decide which pointer is primary: if id 2 is added before id 0, id 0
    // still ends up in front.
    std::stable_sort(s.pointers.begin(), s.pointers.end(), [](auto& a, auto& b) { return a.id < b.id; });
}

// Keeps only the screen size. Queued events, the controller count and a configured safe area are
// dropped, and multi-touch is on again.
void Input::Reset() {
    bool mt = true;
    int w = S().width, h = S().height;
    S() = InputState{};
    S().multiTouch = mt;
    S().width = w;
    S().height = h;
}

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
// The fallback is computed at each call and so follows SetSize; a configured area stays as given
// when the size changes.
Rect Screen::SafeArea() { return S().safeArea.value_or(Rect{0, 0, float(S().width), float(S().height)}); }
void Screen::SetSize(int width, int height) {
    // At least 1, so a zero or negative size never reaches code that divides by it.
    S().width = width > 0 ? width : 1;
    S().height = height > 0 ? height : 1;
}
void Screen::SetSafeArea(const Rect& area) { S().safeArea = area; }
void Screen::ResetSafeArea() { S().safeArea.reset(); }

}  // namespace Engine
