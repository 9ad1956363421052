#pragma once
// Binding a subscription to one or more bags in the expression that creates it:
//   DisposableExtension::AddTo(signal.Subscribe(...), &LifetimeDisposables);

#include <type_traits>

#include "engine/core/disposable.h"
#include "engine/core/errors.h"
#include "engine/reactive/subscription_bag.h"

namespace Trevalo::Core::Extensions {

struct DisposableExtension {
    /// Adds `disposable` to `container`, then to every additional container, and returns it. An empty
    /// disposable throws ArgumentNullError("disposable"), a null container ArgumentNullError("container")
    /// (nothing is added then); a null additional container ArgumentNullError("additionalContainers").
    template <class... More>
    static const Engine::Disposable& AddTo(const Engine::Disposable& disposable, Engine::SubscriptionBag* container, More*... additionalContainers) {
        static_assert((std::is_same_v<More, Engine::SubscriptionBag> && ...), "additional containers are subscription bags");
        if (disposable.IsEmpty()) throw Engine::ArgumentNullError("disposable");
        if (!container) throw Engine::ArgumentNullError("container");
        container->Add(disposable);
        (AddToAdditional(disposable, additionalContainers), ...);
        return disposable;
    }

private:
    static void AddToAdditional(const Engine::Disposable& disposable, Engine::SubscriptionBag* bag) {
        if (!bag) throw Engine::ArgumentNullError("additionalContainers");
        bag->Add(disposable);
    }
};

}  // namespace Trevalo::Core::Extensions
