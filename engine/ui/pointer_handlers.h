#pragma once
// Pointer events and the interfaces a component implements to receive them. The event system finds
// the topmost raycast target under a pointer, then walks up from its object to the first object with
// a component implementing the event's interface; every such component on that object receives it.
//
// Order for one press: down; while held and moved more than the drag threshold: drag begin, then a
// drag event each frame the pointer moves; on release: up, click (when released over the object that
// took the press and no other object took the drag), drag end (when a drag began).

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace Engine {

class SceneObject;

/// One pointer's event. Positions are screen pixels with the origin at the bottom-left.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position;
    Vec2 pressPosition;  ///< where the press began
    Vec2 delta;          ///< movement since the pointer's previous frame
    bool dragging = false;
    Handle<SceneObject> pressTarget;     ///< the object that received the down event (may be null)
    Handle<SceneObject> dragTarget;      ///< the object that receives drag events (may be null)
    Handle<SceneObject> raycastTarget;   ///< the topmost raycast target under the pointer now
};

struct PointerDownReceiver {
    virtual ~PointerDownReceiver() = default;
    virtual void WhenPointerDown(const PointerEventData& e) = 0;
};
struct PointerUpReceiver {
    virtual ~PointerUpReceiver() = default;
    virtual void WhenPointerUp(const PointerEventData& e) = 0;
};
struct PointerClickReceiver {
    virtual ~PointerClickReceiver() = default;
    virtual void WhenPointerClick(const PointerEventData& e) = 0;
};
struct DragBeginReceiver {
    virtual ~DragBeginReceiver() = default;
    virtual void WhenDragBegin(const PointerEventData& e) = 0;
};
struct DragReceiver {
    virtual ~DragReceiver() = default;
    virtual void WhenDrag(const PointerEventData& e) = 0;
};
struct DragEndReceiver {
    virtual ~DragEndReceiver() = default;
    virtual void WhenDragEnd(const PointerEventData& e) = 0;
};
/// The selected object (the last one pressed that can be selected) lost the selection.
struct DeselectReceiver {
    virtual ~DeselectReceiver() = default;
    virtual void WhenDeselected() = 0;
};

}  // namespace Engine
