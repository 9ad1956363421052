#include "engine/physics/trigger_events.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

namespace Engine {

ENGINE_REFLECT(TriggerEvents, "Engine.TriggerEvents") {}

TriggerEvents& TriggerEvents::Of(SceneObject& object) {
    if (auto* e = object.GetComponent<TriggerEvents>()) return *e;
    return *object.AddComponent<TriggerEvents>();
}

std::uint64_t TriggerEvents::SubscribeEnter(Handler handler) {
    if (!handler) throw ArgumentNullError("handler");
    _enter.push_back({_nextKey, std::move(handler)});
    return _nextKey++;
}

std::uint64_t TriggerEvents::SubscribeExit(Handler handler) {
    if (!handler) throw ArgumentNullError("handler");
    _exit.push_back({_nextKey, std::move(handler)});
    return _nextKey++;
}

void TriggerEvents::Unsubscribe(std::uint64_t key) {
    // Cleared, not erased: Unsubscribe may run inside Raise.
    for (auto* list : {&_enter, &_exit})
        for (auto& e : *list)
            if (e.key == key) e.fn = nullptr;
}

void TriggerEvents::Raise(std::vector<Entry>& list, Collider& other) {
    const ObjectId self = Id();
    const Handle<Collider> otherHandle = &other;
    // Handlers may subscribe, unsubscribe or destroy this component; walk by index over a fixed count.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!Object::Resolve(self) || !otherHandle) return;
        if (i >= list.size() || !list[i].fn) continue;
        auto fn = list[i].fn;
        fn(other);
    }
    if (Object::Resolve(self)) std::erase_if(list, [](const Entry& e) { return !e.fn; });
}

}  // namespace Engine
