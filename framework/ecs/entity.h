#pragma once
// An entity: a scene object that carries one Entity behaviour and any number of components on the same
// object. The entity knows its components by exact class and, after each frame in which a component
// changed, tells the registry which component classes are enabled.

#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "framework/ecs/entity_component.h"

namespace Trevalo::Core::ECS {

class EntitiesContainer;

class Entity : public Engine::Behaviour {
    ENGINE_REFLECTED(Entity)
public:
    /// The component of exactly class T (a subclass is not found under T), or nullptr.
    template <class T>
    T* EComponent() const {
        auto it = _allComponents.find(typeid(T));
        return it == _allComponents.end() ? nullptr : static_cast<T*>(it->second.Get());
    }
    /// The component of class T, added to the scene object first when the entity has none.
    template <class T>
    T* AddEComponent() {
        if (T* existing = EComponent<T>()) return existing;
        T* added = GetSceneObject().AddComponent<T>();
        Enter(added);
        return added;
    }
    /// AddEComponent<T>() then Enable(): the component is created first when the entity has none.
    template <class T>
    void EnableComponent() { AddEComponent<T>()->Enable(); }
    /// Disable() on the T component, when there is one.
    template <class T>
    void DisableComponent() {
        if (T* c = EComponent<T>()) c->Disable();
    }

    /// Rebuilds EnabledComponents and tells the registry; does nothing while the entity's own object
    /// is inactive. The entity calls it after a frame in which NeedToUpdateRegistration was raised.
    void UpdateRegistration();
    /// The classes of the components that were enabled at the last registration update.
    const std::unordered_set<std::type_index>& EnabledComponents() const { return _enabledComponents; }
    bool HasEnabled(std::type_index type) const { return _enabledComponents.contains(type); }

    /// Raised by components when their enabled state or parent link changes; consumed after the frame.
    bool NeedToUpdateRegistration = false;

protected:
    void WhenCreated() override;
    void WhenEnabled() override;
    void WhenDisabled() override;
    void AfterFrame() override;

private:
    void Enter(EntityComponent<>* component);
    Engine::Handle<EntitiesContainer> _entitiesContainer;
    std::unordered_map<std::type_index, Engine::Handle<EntityComponent<>>> _allComponents;
    std::vector<std::type_index> _componentOrder;  // insertion order of _allComponents
    std::unordered_set<std::type_index> _enabledComponents;
};

}  // namespace Trevalo::Core::ECS
