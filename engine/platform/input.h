#pragma once
// Per-frame keyboard, pointer, text and game-controller input. The window backend feeds it from SDL
// events in the Input phase; headless runs, tests and the console inject the same events. Positions
// are screen pixels with the origin at the bottom-left (what the UI and the gesture arithmetic
// expect). Every connected controller feeds the same buttons and axes: the game sees one pad.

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

    /// Moves injected events into this frame's state; called by the Input phase handler.
    static void BeginFrame();
    /// Clears all state (a new runtime).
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
};

}  // namespace Engine
