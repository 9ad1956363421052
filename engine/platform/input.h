#pragma once
// Per-frame keyboard, pointer, text and game-controller input. The window backend feeds it from SDL
// events in the Input phase; headless runs, tests and the console inject the same events. Positions
// are screen pixels with the origin at the bottom-left (what the UI and the gesture arithmetic
// expect). Every connected controller feeds the same buttons and axes: the game sees one pad.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

enum class Key { Space, Return, Escape, F11, Backspace, Delete, Left, Right, Up, Down, Tab, Home, End, Digit1, Digit2, Digit3, Count };

/// A game controller's buttons, named by their place on the common layout: A is the bottom one of the
/// four face buttons, B the right one; Back and Start sit in the middle.
enum class PadButton {
    A, B, X, Y, Back, Start, LeftStick, RightStick, LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight, Count
};
/// A controller's axes: the sticks from -1 to 1 (x to the right, y up), the triggers from 0 to 1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// One pointer (the mouse, or one finger). Id 0 is the mouse or the first finger.
struct PointerState {
    int id = 0;
    Vec2 position;             ///< pixels, origin bottom-left
    Vec2 delta;                ///< movement since the previous frame
    bool held = false;         ///< down now
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

/// One event as it reaches Input from outside (the window, the console, a test, a replay): what a
/// recording keeps and a replay hands back.
struct InputEvent {
    enum class Kind { Key, Pointer, PointerMove, Text, Scroll, PadButton, PadAxis, Controller, Focus };
    Kind kind = Kind::Key;
    Key key = Key::Space;  ///< Key
    bool down = false;     ///< Key, Pointer, PadButton (false: released); Controller: connected; Focus: gained
    int id = 0;            ///< Pointer, PointerMove
    Vec2 position;         ///< Pointer, PointerMove: pixels, origin bottom-left
    std::string text;      ///< Text: UTF-8
    float steps = 0;       ///< Scroll: wheel steps, positive away from the user
    PadButton button = PadButton::A;  ///< PadButton
    PadAxis axis = PadAxis::LeftX;    ///< PadAxis
    float value = 0;                  ///< PadAxis: the axis's position
};

class Input {
public:
    /// Went down this frame.
    static bool GetKeyDown(Key key);
    /// Is down now.
    static bool GetKey(Key key);
    /// Went up this frame.
    static bool GetKeyUp(Key key);
    /// Pointers that are down, or went up this frame. With multi-touch off only id 0 is kept.
    static const std::vector<PointerState>& Pointers();
    /// The first pointer, if any (the mouse on a desktop).
    static const PointerState* PrimaryPointer();
    /// Text typed this frame (UTF-8), for input fields.
    static const std::string& TextThisFrame();
    /// Mouse-wheel steps this frame: positive when the wheel turned away from the user (up a list).
    static float ScrollDelta();
    static void SetMultiTouchEnabled(bool enabled);
    static bool MultiTouchEnabled();
    /// Controller buttons, as the keys above.
    static bool GetPadButtonDown(PadButton button);
    static bool GetPadButton(PadButton button);
    static bool GetPadButtonUp(PadButton button);
    /// The axis now (0 when no controller moved it).
    static float GetPadAxis(PadAxis axis);
    /// Controllers connected now (the window backend follows them as they come and go).
    static int ControllerCount();
    /// Whether the window has the keyboard focus, as its focus events said (true until one says not);
    /// an input like any other, so that a recording keeps it.
    static bool WindowFocused();

    // Events, applied at the start of the next frame's Input phase (or at once with ApplyNow for tests).
    static void InjectKey(Key key, bool down);
    static void InjectPointer(int id, Vec2 position, bool down);
    static void InjectPointerMove(int id, Vec2 position);
    static void InjectText(const std::string& utf8);
    static void InjectScroll(float steps);
    static void InjectPadButton(PadButton button, bool down);
    /// Clamped to the axis's range.
    static void InjectPadAxis(PadAxis axis, float value);
    /// A controller came (true) or went; its buttons are released and its axes centred when the last
    /// one goes.
    static void InjectControllerConnected(bool connected);
    static void InjectWindowFocus(bool focused);
    static void Inject(const InputEvent& event);

    /// Sees every frame's events in the order they apply, at the start of BeginFrame (an empty list
    /// in a frame without any); what a recording listens to. One observer at a time; empty to stop.
    using Observer = std::function<void(const std::vector<InputEvent>& events)>;
    static void SetObserver(Observer observer);

    /// While a replay owns input, events from every other source (the window, the console) are
    /// dropped and the screen keeps the size the replay gave, so that touching a replay's window
    /// cannot change the run. Only InjectReplayed and Screen::SetReplayed reach the state.
    static void SetReplayOwnsInput(bool owns);
    static bool ReplayOwnsInput();
    static void InjectReplayed(const InputEvent& event);

    /// Moves injected events into this frame's state; called by the Input phase handler.
    static void BeginFrame();
    /// Clears all state (a new runtime), the observer and a replay's ownership included.
    static void Reset();
};

/// Screen size in pixels and the safe area. Headless runs use a configured size (1080x1920 by default).
class Screen {
public:
    static int Width();
    static int Height();
    /// The part of the screen not covered by notches and rounded corners (pixels, origin bottom-left).
    static Rect SafeArea();
    static void SetSize(int width, int height);
    static void SetSafeArea(const Rect& area);
    /// Forget a configured safe area: it becomes the whole screen again.
    static void ResetSafeArea();
    /// Whether a safe area was configured (otherwise SafeArea() is the whole screen).
    static std::optional<Rect> ConfiguredSafeArea();
    /// The screen a replay gives (no safe area: the whole screen); the only way to change it while a
    /// replay owns input (SetSize and the safe-area setters are ignored then).
    static void SetReplayed(int width, int height, std::optional<Rect> safeArea);
};

}  // namespace Engine
