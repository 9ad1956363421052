/*
 * Turns the presses of the current frame into commands; callers poll these functions, and nothing
 * is stored between calls.
 */
#include "game/screens/controls.h"

#include "engine/core/scene_object.h"
#include "engine/platform/input.h"
#include "engine/ui/event_system.h"

namespace Oskerra::Quorrin::UI::Controls {

using Engine::Input;
using Engine::Key;
using Engine::PadButton;

namespace {
bool KeyboardFree() { return !Engine::EventSystem::TextInputActiveNow(); }
}  // namespace

bool BackPressed() { return Input::GetPadButtonDown(PadButton::B) || (Input::GetKeyDown(Key::Escape) && KeyboardFree()); }

// Escape satisfies BackPressed in the same frame too, so a caller that polls both has to decide
// which one wins.
bool MenuPressed() { return Input::GetPadButtonDown(PadButton::Start) || (Input::GetKeyDown(Key::Escape) && KeyboardFree()); }

int SpeedStep() {
    return (Input::GetPadButtonDown(PadButton::RightShoulder) ? 1 : 0) - (Input::GetPadButtonDown(PadButton::LeftShoulder) ? 1 : 0);
}

int SpeedPicked() {
    if (!KeyboardFree()) return -1;
    // Digits are tested in ascending order: with 1 and 3 pressed in one frame the result is 0.
    if (Input::GetKeyDown(Key::Digit1)) return 0;
    if (Input::GetKeyDown(Key::Digit2)) return 1;
    if (Input::GetKeyDown(Key::Digit3)) return 2;
    return -1;
}

}  // namespace Oskerra::Quorrin::UI::Controls
