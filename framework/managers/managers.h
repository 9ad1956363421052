#pragma once
// The static facade through which all code reaches the managers container.

#include "engine/async/task.h"
#include "framework/managers/managers_container.h"
#include "framework/managers/typed_manager.h"

namespace Trevalo::Core::ManagersCore {

struct Managers {
    /// The registered manager of class T, or null; never waits (a map look-up: fine per frame).
    template <class T>
    static T* Resolve() {
        auto* container = ManagersContainer::Instance();
        return container ? container->Resolve<T>() : nullptr;
    }
    /// The manager of class T once it registers, or null after 30 s of real time (logged). Meant for
    /// initialisation: it captures a stack trace on every call.
    template <class T>
    static Engine::Task<T*> ResolveAsync() {
        auto* container = ManagersContainer::Instance();
        if (!container) co_return nullptr;
        T* found = co_await container->ResolveAsync<T>(ManagersContainer::DEFAULT_TIMEOUT);
        co_return found;
    }
    /// Completes once every catalogued manager has registered or timed out.
    static Engine::Task<> AllManagersRegistration() {
        auto* container = ManagersContainer::Instance();
        if (!container) co_return;
        co_await container->AllManagersRegistrationAwaiter();
    }
};

}  // namespace Trevalo::Core::ManagersCore
