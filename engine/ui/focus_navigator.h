#pragma once
// Focus navigation for keyboards and game controllers: one per runtime (Runtime::Service<
// FocusNavigator>(), created with the first canvas). A focus ring stands around one widget of the
// screen-space canvases; the arrow keys, the d-pad or the left stick move it to the nearest widget in
// that direction (held, they repeat), Tab to the next one in reading order, and Return or the A button
// press it as a click would. Left and right change a focused slider instead of moving.
//
// Which widgets: every active, enabled Selectable on a screen-space canvas whose canvas groups let it
// interact, whose centre is on the screen and whose centre a pointer press would reach (so a pop-up's
// shade hides what lies below it). A widget's own interactable switch does not matter: an upgrade the
// player cannot afford is still shown, and pressing it does nothing.
//
// The ring appears with the first navigation input (A included; Return only moves or presses a ring
// that is shown, so a hidden ring leaves Return to whoever else reads it), on the widget focused
// before or else the screen's first: the FocusDefault of highest priority, else the top-left one. A
// pointer press hides it. When the focused widget goes (its window closed, a pop-up over it), the
// focus goes back to the last widget it came from that is there again, else to the first one.
//
// It works in the Update phase, after the event system, and takes nothing while a text field is being
// edited (the keys belong to the field).

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace Engine {

class Runtime;
class SceneObject;
class Selectable;
namespace Render { class UiBatch; }

enum class FocusDirection { Up, Down, Left, Right };

class FocusNavigator {
public:
    explicit FocusNavigator(Runtime& runtime);
    ~FocusNavigator();
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;

    /// The current runtime's navigator, or null before the first canvas.
    static FocusNavigator* Current();
    /// True while the ring is shown; keys it takes then (Return) are not the game's. The state as of
    /// this frame's Update phase; false without a navigator.
    static bool InUseNow();

    /// Off: no input is read and the ring is hidden (on by default).
    void SetEnabled(bool enabled);
    bool Enabled() const { return _enabled; }
    bool RingShown() const { return _shown && Focused(); }
    /// The focused widget's object (kept while the ring is hidden), or null.
    SceneObject* Focused() const { return _focused.Get(); }
    /// Focuses `object` (a focusable widget's) and shows the ring; false, changing nothing, when it is
    /// not focusable now.
    bool Focus(SceneObject* object);
    void HideRing() { _shown = false; }

    /// Moves the ring (showing it first, on the current or the first widget, when hidden). False when
    /// nothing lies that way.
    bool Move(FocusDirection direction);
    /// Focuses the next widget in reading order (top to bottom, left to right), wrapping.
    bool Next();
    /// Presses the focused widget as a click would; false without a shown ring or a widget that takes
    /// clicks.
    bool Submit();

    /// The widgets that can take the focus now, in reading order.
    std::vector<SceneObject*> Focusable();
    /// Whether the widget on `object` can take the focus now (see the file comment).
    bool IsFocusable(SceneObject& object);
    /// The ring's rectangle in screen pixels (the focused widget's, grown by a margin); empty when hidden.
    Rect RingRect();

    /// Submits the ring's quads over everything (the UI pass calls it last).
    void SubmitRing(Render::UiBatch& batch);
    /// One frame of navigation input; the Update phase handler calls it.
    void Process();

private:
    Selectable* WidgetOn(SceneObject& object) const;
    SceneObject* FirstFocusable();
    void Reveal();
    void SetFocused(SceneObject* object);
    // The direction held now from the arrows, the d-pad or the left stick, if any.
    bool HeldDirection(FocusDirection& out) const;
    bool DirectionPressedThisFrame(FocusDirection& out) const;

    Runtime& _runtime;
    std::uint64_t _handlerKey = 0;
    bool _enabled = true;
    bool _shown = false;
    Handle<SceneObject> _focused;
    std::vector<Handle<SceneObject>> _trail;  // widgets focused before, most recent last
    // Hold-to-repeat of a direction: which one is held and when it moves again (real seconds).
    bool _holding = false;
    FocusDirection _heldDirection = FocusDirection::Up;
    double _nextRepeat = 0;
    bool _stickWasCentred = true;
};

}  // namespace Engine
