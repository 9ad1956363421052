#pragma once
// Clearing a subscription bag later.

#include "engine/reactive/subscription_bag.h"

namespace Trevalo::Core::Extensions {

struct SubscriptionBagExtension {
    /// Clears `container` once `clearDelay` seconds of game time have passed (in the update stage).
    /// The timer itself is added to the container first, so clearing the container earlier cancels
    /// the delayed clear. A null container throws ArgumentNullError("container").
    static void ClearWithDelay(Engine::SubscriptionBag* container, float clearDelay);
};

}  // namespace Trevalo::Core::Extensions
