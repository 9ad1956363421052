#pragma once
// Pointer input for the UI: one per runtime (Runtime::Service<EventSystem>(), created when the first
// canvas is enabled). In the Update phase (after the EachFrame hooks) it raycasts every pointer that
// went down, is held or went up this frame and delivers the events of engine/ui/pointer_handlers.h.
// It reads Engine::Input; whoever owns the window calls Input::BeginFrame in the Input phase.
//
// Raycast order: root canvases from the highest sort order down (screen-space canvases over world-
// space ones), and inside a canvas the graphics in reverse draw order (later siblings over earlier
// ones, children over parents). A graphic counts when it is a raycast target and every canvas group
// above it blocks raycasts; the first one that contains the point wins, whether or not anything on
// it handles the event, so a full-screen image swallows the pointer for everything below it.
// World-space canvases are hit through their event camera (the main camera when none is set).

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/stable_list.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/pointer_handlers.h"

namespace Engine {

class Runtime;
class Canvas;
class Graphic;
class SceneObject;

struct RaycastHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Vec2 local;  ///< the hit point in the graphic's local space
};

class EventSystem {
public:
    explicit EventSystem(Runtime& runtime);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    /// Active, enabled root canvases in drawing order (lowest sort order first; ties keep the order
    /// in which they were enabled).
    std::vector<Canvas*> RootCanvases() const;

    /// Every raycast target under a screen point (pixels, origin bottom-left), topmost first.
    std::vector<RaycastHit> RaycastAll(Vec2 screen);
    /// The topmost raycast target under the point, or nullptr.
    Graphic* Raycast(Vec2 screen);

    /// Movement in pixels from the press position after which a drag begins (default 5).
    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels);

    /// The object a click on `hit` goes to: the first one from it upward with an active click
    /// receiver, or null.
    static SceneObject* ClickReceiverOf(SceneObject* hit);
    /// Clicks delivered since the system was made, and the object the last one went to (null when
    /// none was, or it is gone): what tells the automation console that its press landed.
    std::uint64_t ClicksDelivered() const { return _clicks; }
    Handle<SceneObject> LastClicked() const { return _lastClicked; }

    /// The object selected by the last press (an input field being edited, for instance), or null.
    SceneObject* Selected() const { return _selected.Get(); }
    /// Selects `object` (null clears); the previous selection's DeselectReceivers are told.
    void SetSelected(SceneObject* object);

    /// True while an input field is being edited, and for the rest of the frame in which an edit
    /// ended: the Return or Escape that ended it belongs to the field, not to a game key binding.
    bool TextInputActive() const;
    /// Called by an input field whose edit ends.
    void NoteTextInputEnded();
    /// TextInputActive() of the current runtime's event system; false without one.
    static bool TextInputActiveNow();

    /// One frame of pointer processing; the Update phase handler calls it.
    void Process();

private:
    struct Track {
        PointerEventData data;
        Handle<SceneObject> clickTarget;
        bool eligibleForClick = false;
        bool down = false;
    };
    void Press(Track& t, const Vec2& pos);
    void Move(Track& t);
    void Release(Track& t);
    // Screen canvases look along +z through the pixel; world canvases through their event camera
    // (the main camera when none is set). False when a world canvas has no camera.
    bool RayFor(const Canvas& canvas, Vec2 screen, Vec3& origin, Vec3& direction) const;

    std::uint64_t _handlerKey = 0;
    // Registered canvases in registration order (ties of the draw and raycast order go by it); a
    // crowd's world canvases join and leave in constant time.
    StableList<Handle<Canvas>> _canvases;
    std::map<int, Track> _tracks;
    Handle<SceneObject> _selected;
    Handle<SceneObject> _lastClicked;
    std::uint64_t _clicks = 0;
    float _dragThreshold = 5;
    std::int64_t _textInputEndedFrame = -1;
    std::vector<UiElement> _scratch;
};

}  // namespace Engine
