#pragma once
// Manager<T>: T is the concrete manager class itself (class MGame : public Manager<MGame>). Created:
// catalogued. Enabled: runs ManagerInitialization and registers under T when it completes. Disabled:
// unregistered, LifetimeDisposables cleared, OnManagerDisable. Destroyed: removed from the catalogue.

#include <string>
#include <string_view>

#include "engine/async/task.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/type_name.h"
#include "engine/reactive/subscription_bag.h"
#include "framework/managers/manager.h"
#include "framework/managers/managers_container.h"

namespace Trevalo::Core::ManagersCore {

/// Logs "[Manager]: Prohibited method declared! ..." for each of the five behaviour hooks that
/// `declared` names (the check only reports).
void ReportProhibitedManagerMethods(const std::string& managerName, const std::vector<std::string_view>& declared);

template <class T>
class Manager : public Manager<> {
public:
    /// Subscriptions that end when the manager is disabled (cleared, not disposed) or aborts.
    Engine::SubscriptionBag LifetimeDisposables;

    Manager() { ReportProhibitedManagerMethods(Engine::TypeName::Full<T>(), Engine::EntryPointsOf<T>::Declared()); }

protected:
    /// The manager's own asynchronous set-up; awaits what it needs. Must not register the manager.
    virtual Engine::Task<> ManagerInitialization() { co_return; }
    /// Releases what the manager holds when it is disabled.
    virtual void OnManagerDisable() {}

    /// For a failed set-up, from inside ManagerInitialization: the manager never becomes resolvable.
    void AbortRegistration() {
        _skipRegistrationOnEnable = true;
        LifetimeDisposables.Clear();
        if (auto* container = ManagersContainer::Instance()) container->UnregisterManager<T>(Self());
    }
    /// Registers at once, without waiting for the initialisation (an information line when class T
    /// is already registered).
    void ForceRegistration() {
        _skipRegistrationOnEnable = true;
        auto* container = ManagersContainer::Instance();
        if (!container) return;
        if (container->Resolve<T>()) {
            Engine::Log::Info("[Manager]: Manager " + Engine::TypeName::Full<T>() + " is already registered.", this);
            return;
        }
        container->RegisterManager<T>(Self());
    }

    void WhenCreated() override {
        if (auto* container = ManagersContainer::Instance()) container->AddManagerToCatalog(typeid(*this));
    }
    void WhenStarted() override {}
    void WhenEnabled() override {
        _skipRegistrationOnEnable = false;
        Engine::Task<> initialization = ManagerInitialization();
        // Disabling clears the bag, so a completion after that registers nothing. A failed
        // initialisation registers nothing either; the task module reports its exception.
        LifetimeDisposables.Add(initialization.OnCompleted([this, initialization] {
            if (!initialization.IsSucceeded() || _skipRegistrationOnEnable) return;
            if (auto* container = ManagersContainer::Instance()) container->RegisterManager<T>(Self());
        }));
    }
    void WhenDisabled() override {
        if (auto* container = ManagersContainer::Instance()) container->UnregisterManager<T>(Self());
        LifetimeDisposables.Clear();
        OnManagerDisable();
    }
    void WhenDestroyed() override {
        if (auto* container = ManagersContainer::Instance()) container->RemoveManagerFromCatalog(typeid(*this));
    }

private:
    T* Self() { return static_cast<T*>(this); }

    bool _skipRegistrationOnEnable = false;
};

}  // namespace Trevalo::Core::ManagersCore
