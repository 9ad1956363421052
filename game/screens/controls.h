#pragma once
// The keyboard's and the controller's commands beside the focus ring: backing out of a pop-up
// (Escape or B), the round menu (Escape or Start), the game speed (the shoulder buttons step it, the
// keys 1 to 3 pick it). None counts while a text field takes the keyboard: its keys are the field's.

namespace Oskerra::Quorrin::UI::Controls {

/// Escape or B went down this frame.
bool BackPressed();
/// Escape or Start went down this frame.
bool MenuPressed();
/// +1 for the right shoulder button pressed this frame, -1 for the left one, 0 for neither or both.
int SpeedStep();
/// The speed level a digit key picks this frame (1 picks level 0), or -1.
int SpeedPicked();

}  // namespace Oskerra::Quorrin::UI::Controls
