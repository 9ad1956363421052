#pragma once
// Declarations only, for headers that name the UI canvas's components without using them.

namespace Engine {

class RectTransform;    ///< a UI element's rectangle from its parent, anchors and pivot
class Canvas;           ///< the root of a UI tree (screen or world space)
class CanvasScaler;     ///< a canvas's scale factor from the screen
class CanvasGroup;      ///< alpha, interactability and raycast blocking of a subtree
class Graphic;          ///< something a canvas draws (and raycasts)
class Image;            ///< a tinted, optionally filled sprite or plain quad
class TextLabel;        ///< a line or block of text
class Selectable;       ///< the interactable base of the widgets
class Button;           ///< a click target
class Toggle;           ///< an on/off switch
class Slider;           ///< a value from 0 to 1 along a track
class InputField;       ///< an editable text line
class Dropdown;         ///< a choice from a list
class PointerEvents;    ///< pointer callbacks on any element
class EventSystem;      ///< the per-runtime pointer dispatcher

}  // namespace Engine
