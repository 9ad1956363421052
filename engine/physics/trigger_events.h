#pragma once
// The trigger contacts of one scene object, as subscriptions. Add it to an object that carries (or
// moves with) a collider; every contact in which either side is a trigger is delivered to both
// objects. Handlers run right after the fixed step that found the contact; the Collider passed to
// a handler is valid during the call only (keep a Handle to hold on to it). Handlers may destroy,
// disable or add bodies and colliders: those changes take effect before the next step.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace Engine {

class Collider;

class TriggerEvents : public Behaviour {
    ENGINE_REFLECTED(TriggerEvents)
public:
    using Handler = std::function<void(Collider& other)>;

    /// The object's TriggerEvents, added when missing.
    static TriggerEvents& Of(SceneObject& object);

    /// Fires once when another collider starts touching (or sweeps through) one of this object's
    /// colliders; returns a key for Unsubscribe.
    std::uint64_t SubscribeEnter(Handler handler);
    /// Fires once when that contact ends (not when either side is destroyed or disabled).
    std::uint64_t SubscribeExit(Handler handler);
    void Unsubscribe(std::uint64_t key);

    /// Called by the physics world.
    void RaiseEnter(Collider& other) { Raise(_enter, other); }
    void RaiseExit(Collider& other) { Raise(_exit, other); }

private:
    struct Entry {
        std::uint64_t key;
        Handler fn;
    };
    void Raise(std::vector<Entry>& list, Collider& other);
    std::vector<Entry> _enter;
    std::vector<Entry> _exit;
    std::uint64_t _nextKey = 1;
};

}  // namespace Engine
