/*
 * Delivers trigger contacts to subscribers: Raise records the ids of both sides in the shared
 * Delivery and fires the stream, and the wrapper that Subscribe puts round each handler checks
 * those ids before calling it.
 */
#include "engine/physics/trigger_events.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

namespace Engine {

ENGINE_REFLECT(TriggerEvents, "Engine.TriggerEvents") {}

TriggerEvents::TriggerEvents()
    : _entered(std::make_shared<Stream>()), _exited(std::make_shared<Stream>()), _delivery(std::make_shared<Delivery>()) {}

TriggerEvents& TriggerEvents::Of(SceneObject& object) {
    if (auto* e = object.GetComponent<TriggerEvents>()) return *e;
    return *object.AddComponent<TriggerEvents>();
}

Disposable TriggerEvents::SubscribeEnter(Handler handler) { return Subscribe(*_entered, std::move(handler)); }
Disposable TriggerEvents::SubscribeExit(Handler handler) { return Subscribe(*_exited, std::move(handler)); }

Disposable TriggerEvents::Subscribe(Stream& stream, Handler handler) {
    if (!handler) throw ArgumentNullError("handler");
    // Captures the shared Delivery instead of this, so the check still works after an earlier
    // subscriber destroyed the component.
    return stream.Subscribe([delivery = _delivery, fn = std::move(handler)](Collider* const& other) {
        if (!Object::Resolve(delivery->self) || !Object::Resolve(delivery->other)) return;
        fn(*other);
    });
}

void TriggerEvents::Raise(const std::shared_ptr<Stream>& stream, Collider& other) {
    const auto keep = stream;  // outlives this component if a subscriber destroys it
    const auto delivery = _delivery;
    // Ids, not pointers: a side that was destroyed meanwhile stops resolving and is never
    // dereferenced.
    delivery->self = Id();
    delivery->other = other.Id();
    keep->Fire(&other);
}

}  // namespace Engine
