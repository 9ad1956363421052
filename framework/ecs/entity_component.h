#pragma once
// Component bases of the entity-component-system. Components hold data; their hooks do view work.
// Subclasses derive from EntityComponent<Self> and extend through OnComponentCreation /
// OnComponentEnable / OnComponentDisable, never through the engine's entry points (a class that
// declares one is reported at construction and still works).
//
// EntityComponent<> (no argument) is the common base every component shares; EntityComponent<T> adds
// the hooks and T's static helpers.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/type_name.h"
#include "engine/reactive/subscription_bag.h"
#include "framework/managers/mb_with_log.h"

namespace Trevalo::Core::ECS {

class Entity;

template <class T = void>
class EntityComponent;

template <>
class EntityComponent<void> : public Utilities::MBWithLog {
public:
    /// Subscriptions that live while the component is enabled; cleared every time it is disabled.
    Engine::SubscriptionBag LifetimeDisposables;
    /// The parent entity; null until the component first starts.
    ECS::Entity* Entity() const;
    /// Sets the behaviour enabled when it is not already.
    void Enable();
    /// Sets the behaviour disabled when it is enabled.
    void Disable();

protected:
    /// Writes the prohibited-method error line for each entry point the concrete class declares.
    static void ReportProhibited(const std::string& fullClassName, const std::vector<std::string_view>& methods);
    /// Raises the parent entity's NeedToUpdateRegistration when the parent is known.
    void RaiseParentUpdate();
    /// First start: finds or adds the Entity on the same object and links to it.
    void LinkToEntity();
    /// Every registered entity whose last update saw an enabled component of exactly `type`.
    static std::vector<ECS::Entity*> EntitiesWith(std::type_index type);

private:
    Engine::Handle<ECS::Entity> _parentEntity;
};

template <class T>
class EntityComponent : public EntityComponent<> {
public:
    EntityComponent() { ReportProhibited(Engine::TypeName::Full<T>(), Engine::EntryPointsOf<T>::Declared()); }

    /// The registered entities whose last registration update saw an enabled T.
    static std::vector<ECS::Entity*> GetAllEntities() { return EntitiesWith(typeid(T)); }

protected:
    /// Once, when the component is created, before it is first enabled.
    virtual void OnComponentCreation() {}
    /// Each time it is enabled (the first time before it has started, so Entity() may be null).
    virtual void OnComponentEnable() {}
    /// Each time it is disabled, after LifetimeDisposables was cleared.
    virtual void OnComponentDisable() {}

    void WhenCreated() override { OnComponentCreation(); }
    void WhenEnabled() override {
        OnComponentEnable();
        RaiseParentUpdate();
    }
    void WhenStarted() override { LinkToEntity(); }
    void WhenDisabled() override {
        LifetimeDisposables.Clear();
        RaiseParentUpdate();
        OnComponentDisable();
    }
};

}  // namespace Trevalo::Core::ECS
