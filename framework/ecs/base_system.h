#pragma once
// The base of every system: one behaviour per system class, catalogued in the SystemsContainer when
// created. Enabling starts an asynchronous initialisation (OnSystemEnable, then whatever the
// subclass adds); the per-frame hooks run only once it has completed. Disabling abandons a running
// initialisation and drops the system's subscriptions.
//
// Concrete systems derive through SystemClass<Self, Base> (system_class.h), which hands the base the
// class's declarations and reports engine entry points the class declares itself.

#include <optional>
#include <string>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/reactive/reactive_value.h"
#include "engine/reactive/subscription_bag.h"
#include "framework/ecs/system_class_info.h"
#include "framework/managers/mb_with_log.h"

namespace Trevalo::Core::ECS {

class BaseSystem : public Utilities::MBSystemWithLog {
public:
    /// Subscriptions that live while the system is enabled; cleared every time it is disabled.
    Engine::SubscriptionBag LifetimeDisposables;

    /// From the class's SystemTags declarations, without repeats.
    const std::vector<std::string>& Tags() const { return _tags; }
    /// True from the end of a completed initialisation until the next enabling starts another.
    Engine::ReadOnlyReactiveValue<bool> Initialized() const { return _initialized.ReadOnly(); }
    bool IsInitialized() const { return _initialized.Value(); }
    /// The class description this system was built with.
    const SystemClassInfo& ClassInfo() const { return _class; }

protected:
    explicit BaseSystem(const SystemClassInfo& systemClass);

    /// The asynchronous set-up run on every enabling; ends as cancelled when the system is disabled
    /// meanwhile (then it must not set Initialized).
    virtual Engine::Task<> Initialization(Engine::CancellationToken token);

    /// Each time the system is enabled, before it matches entities; awaited. Resolve managers here.
    virtual Engine::Task<> OnSystemEnable();
    /// Each time the system is disabled, after LifetimeDisposables was cleared.
    virtual void OnSystemDisable() {}
    /// Every frame, while initialised.
    virtual void OnSystemUpdate() {}
    /// Every physics step (0.02 s of game time), while initialised.
    virtual void OnSystemFixedUpdate() {}
    /// After every frame's updates, while initialised.
    virtual void OnSystemLateUpdate() {}

    void SetInitialized(bool value) { _initialized = value; }
    /// The prohibited-method lines for the class; SystemClass calls it at construction.
    void ReportProhibitedMethods() const;

    void WhenCreated() override;
    void WhenStarted() override;
    void WhenEnabled() override;
    void WhenDisabled() override;
    void WhenDestroyed() override;
    void EachFrame() override;
    void EachPhysicsStep() override;
    void AfterFrame() override;

private:
    Engine::Task<> RunInitialization(Engine::CancellationToken token);
    void CheckRequiredSystems() const;

    const SystemClassInfo& _class;
    std::vector<std::string> _tags;
    Engine::ReactiveValue<bool> _initialized{false};
    std::optional<Engine::CancellationSource> _initializationCT;
};

}  // namespace Trevalo::Core::ECS
