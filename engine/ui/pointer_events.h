#pragma once
// Every pointer event of its object as a signal, for code that subscribes instead of implementing the
// receiver interfaces (a full-screen input surface: put it next to an Image that is a raycast target).
// Each signal fires while the event system delivers the event, with the event's data.

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/reactive/signal.h"
#include "engine/ui/pointer_handlers.h"

namespace Engine {

class PointerEvents : public Behaviour,
                      public PointerDownReceiver,
                      public PointerUpReceiver,
                      public PointerClickReceiver,
                      public DragBeginReceiver,
                      public DragReceiver,
                      public DragEndReceiver {
    ENGINE_REFLECTED(PointerEvents)
public:
    const Signal<PointerEventData>& OnPointerDown() const { return _down; }
    const Signal<PointerEventData>& OnPointerUp() const { return _up; }
    const Signal<PointerEventData>& OnPointerClick() const { return _click; }
    const Signal<PointerEventData>& OnDragBegin() const { return _dragBegin; }
    const Signal<PointerEventData>& OnDrag() const { return _drag; }
    const Signal<PointerEventData>& OnDragEnd() const { return _dragEnd; }

    void WhenPointerDown(const PointerEventData& e) override { _down.Fire(e); }
    void WhenPointerUp(const PointerEventData& e) override { _up.Fire(e); }
    void WhenPointerClick(const PointerEventData& e) override { _click.Fire(e); }
    void WhenDragBegin(const PointerEventData& e) override { _dragBegin.Fire(e); }
    void WhenDrag(const PointerEventData& e) override { _drag.Fire(e); }
    void WhenDragEnd(const PointerEventData& e) override { _dragEnd.Fire(e); }

private:
    Signal<PointerEventData> _down, _up, _click, _dragBegin, _drag, _dragEnd;
};

}  // namespace Engine
