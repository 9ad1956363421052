#include "engine/platform/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace Engine {
namespace {

struct InputState {
    std::array<bool, static_cast<int>(Key::Count)> held{}, downNow{}, upNow{};
    std::array<bool, static_cast<int>(PadButton::Count)> padHeld{}, padDownNow{}, padUpNow{};
    std::array<float, static_cast<int>(PadAxis::Count)> axes{};
    int controllers = 0;
    bool windowFocused = true;
    std::vector<PointerState> pointers;
    std::string text;
    float scroll = 0;
    std::vector<InputEvent> pending;
    Input::Observer observer;
    bool replayOwned = false;
    bool multiTouch = true;
    int width = 1080, height = 1920;
    std::optional<Rect> safeArea;
};

InputState& S() {
    static InputState s;
    return s;
}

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
bool Input::WindowFocused() { return S().windowFocused; }

void Input::InjectKey(Key key, bool down) { Inject({InputEvent::Kind::Key, key, down, 0, {}, {}}); }
void Input::InjectPointer(int id, Vec2 position, bool down) { Inject({InputEvent::Kind::Pointer, Key::Space, down, id, position, {}}); }
void Input::InjectPointerMove(int id, Vec2 position) { Inject({InputEvent::Kind::PointerMove, Key::Space, false, id, position, {}}); }
void Input::InjectText(const std::string& utf8) { Inject({InputEvent::Kind::Text, Key::Space, false, 0, {}, utf8}); }
void Input::Inject(const InputEvent& event) {
    if (!S().replayOwned) S().pending.push_back(event);
}
void Input::InjectReplayed(const InputEvent& event) { S().pending.push_back(event); }
void Input::SetObserver(Observer observer) { S().observer = std::move(observer); }
void Input::SetReplayOwnsInput(bool owns) { S().replayOwned = owns; }
bool Input::ReplayOwnsInput() { return S().replayOwned; }
void Input::InjectScroll(float steps) { Inject({InputEvent::Kind::Scroll, Key::Space, false, 0, {}, {}, steps}); }
void Input::InjectPadButton(PadButton button, bool down) {
    InputEvent e{InputEvent::Kind::PadButton};
    e.button = button;
    e.down = down;
    Inject(e);
}
void Input::InjectPadAxis(PadAxis axis, float value) {
    const bool trigger = axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
    InputEvent e{InputEvent::Kind::PadAxis};
    e.axis = axis;
    e.value = std::clamp(std::isfinite(value) ? value : 0.0f, trigger ? 0.0f : -1.0f, 1.0f);
    Inject(e);
}
void Input::InjectControllerConnected(bool connected) {
    InputEvent e{InputEvent::Kind::Controller};
    e.down = connected;
    Inject(e);
}
void Input::InjectWindowFocus(bool focused) {
    InputEvent e{InputEvent::Kind::Focus};
    e.down = focused;
    Inject(e);
}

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
    for (auto& p : s.pointers) {
        p.pressedThisFrame = p.releasedThisFrame = false;
        p.delta = {};
    }
    auto events = std::move(s.pending);
    s.pending.clear();
    if (s.observer) s.observer(events);
    for (auto& e : events) {
        switch (e.kind) {
            case InputEvent::Kind::Key: {
                int k = static_cast<int>(e.key);
                if (e.down && !s.held[k]) s.downNow[k] = true;
                if (!e.down && s.held[k]) s.upNow[k] = true;
                s.held[k] = e.down;
                break;
            }
            case InputEvent::Kind::Pointer: {
                if (!s.multiTouch && e.id != 0) break;
                PointerState* p = FindPointer(e.id);
                if (e.down) {
                    if (!p) { s.pointers.push_back({e.id, e.position, {}, false, false, false}); p = &s.pointers.back(); }
                    p->delta = p->delta + (e.position - p->position);
                    p->position = e.position;
                    if (!p->held) p->pressedThisFrame = true;
                    p->held = true;
                } else if (p) {
                    p->delta = p->delta + (e.position - p->position);
                    p->position = e.position;
                    p->held = false;
                    p->releasedThisFrame = true;
                }
                break;
            }
            case InputEvent::Kind::PointerMove: {
                if (!s.multiTouch && e.id != 0) break;
                PointerState* p = FindPointer(e.id);
                if (!p) {
                    // A hovering mouse: tracked without being down.
                    s.pointers.push_back({e.id, e.position, {}, false, false, false});
                    break;
                }
                p->delta = p->delta + (e.position - p->position);
                p->position = e.position;
                break;
            }
            case InputEvent::Kind::PadButton: {
                const int b = static_cast<int>(e.button);
                if (b < 0 || b >= static_cast<int>(PadButton::Count)) break;
                if (e.down && !s.padHeld[b]) s.padDownNow[b] = true;
                if (!e.down && s.padHeld[b]) s.padUpNow[b] = true;
                s.padHeld[b] = e.down;
                break;
            }
            case InputEvent::Kind::PadAxis: {
                const int a = static_cast<int>(e.axis);
                if (a >= 0 && a < static_cast<int>(PadAxis::Count)) s.axes[a] = e.value;
                break;
            }
            case InputEvent::Kind::Controller:
                s.controllers = std::max(0, s.controllers + (e.down ? 1 : -1));
                if (s.controllers == 0) {
                    // The last controller went: nothing stays held or tilted.
                    for (std::size_t b = 0; b < s.padHeld.size(); ++b)
                        if (s.padHeld[b]) s.padUpNow[b] = true;
                    s.padHeld.fill(false);
                    s.axes.fill(0.0f);
                }
                break;
            case InputEvent::Kind::Focus: s.windowFocused = e.down; break;
            case InputEvent::Kind::Text: s.text += e.text; break;
            case InputEvent::Kind::Scroll: s.scroll += e.steps; break;
        }
    }
    std::stable_sort(s.pointers.begin(), s.pointers.end(), [](auto& a, auto& b) { return a.id < b.id; });
}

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
Rect Screen::SafeArea() { return S().safeArea.value_or(Rect{0, 0, float(S().width), float(S().height)}); }
void Screen::SetSize(int width, int height) {
    if (S().replayOwned) return;
    S().width = width > 0 ? width : 1;
    S().height = height > 0 ? height : 1;
}
void Screen::SetSafeArea(const Rect& area) {
    if (!S().replayOwned) S().safeArea = area;
}
void Screen::ResetSafeArea() {
    if (!S().replayOwned) S().safeArea.reset();
}
std::optional<Rect> Screen::ConfiguredSafeArea() { return S().safeArea; }
void Screen::SetReplayed(int width, int height, std::optional<Rect> safeArea) {
    S().width = width > 0 ? width : 1;
    S().height = height > 0 ? height : 1;
    S().safeArea = safeArea;
}

}  // namespace Engine
