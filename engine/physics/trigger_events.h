#pragma once
// The trigger contacts of one scene object, as streams. Add it to an object that carries (or moves
// with) a collider; every contact in which either side is a trigger is delivered to both objects.
// Subscribers run right after the fixed step that found the contact, in the order the contacts
// happened along the step. The Collider passed to a subscriber is valid during the call only (keep a
// Handle to hold on to it). Subscribers may destroy, disable or add bodies and colliders: those
// changes take effect before the next step, and a subscriber is never called with a collider that an
// earlier subscriber destroyed.

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/reactive/signal.h"

namespace Engine {

class Collider;

class TriggerEvents : public Behaviour {
    ENGINE_REFLECTED(TriggerEvents)
public:
    using Handler = std::function<void(Collider& other)>;

    TriggerEvents();
    /// The object's TriggerEvents, added when missing.
    static TriggerEvents& Of(SceneObject& object);

    /// Fires once when another collider starts touching (or sweeps through) one of this object's
    /// colliders. Disposing the token ends the subscription.
    Disposable SubscribeEnter(Handler handler);
    /// Fires once when that contact ends (not when either side is destroyed or disabled).
    Disposable SubscribeExit(Handler handler);
    std::size_t SubscriberCount() const { return _entered->SubscriberCount() + _exited->SubscriberCount(); }

    /// Called by the physics world.
    void RaiseEnter(Collider& other) { Raise(_entered, other); }
    void RaiseExit(Collider& other) { Raise(_exited, other); }

private:
    // The delivery in progress, so that each subscriber can see whether its predecessors destroyed
    // this object or the other collider.
    struct Delivery {
        ObjectId self;
        ObjectId other;
    };
    using Stream = Signal<Collider*>;
    Disposable Subscribe(Stream& stream, Handler handler);
    void Raise(const std::shared_ptr<Stream>& stream, Collider& other);
    // Shared: a subscriber may destroy this component while its stream is delivering.
    std::shared_ptr<Stream> _entered;
    std::shared_ptr<Stream> _exited;
    std::shared_ptr<Delivery> _delivery;
};

}  // namespace Engine
