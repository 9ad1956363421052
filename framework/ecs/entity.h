#pragma once
// An entity: a scene object that carries one Entity behaviour and any number of components on the same
// object. The entity knows its components by exact class and, after each frame in which a component
// changed, tells the registry which component classes are enabled.

#include <array>
#include <cstdint>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_name.h"
#include "framework/ecs/component_class_set.h"
#include "framework/ecs/entity_component.h"

namespace Trevalo::Core::ECS {

class EntitiesContainer;

class Entity : public Engine::Behaviour {
    ENGINE_REFLECTED(Entity)
public:
    /// The component of exactly class T (a subclass is not found under T), or nullptr.
    template <class T>
    T* EComponent() const { return static_cast<T*>(EComponentOfClass(typeid(T))); }
    /// The component of exactly that class, or nullptr.
    EntityComponent<>* EComponentOfClass(const std::type_info& type) const {
        const ComponentEntry* entry = FindIn(*this, type);
        return entry ? entry->component.Get() : nullptr;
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
    const ComponentClassSet& EnabledComponents() const { return _enabledComponents; }
    bool HasEnabled(std::type_index type) const { return _enabledComponents.contains(type); }

    /// Raised by components when their enabled state or parent link changes; consumed after the frame.
    bool NeedToUpdateRegistration = false;

protected:
    void WhenCreated() override;
    void WhenEnabled() override;
    void WhenDisabled() override;
    void AfterFrame() override;

private:
    struct ComponentEntry {
        const std::type_info* type = nullptr;
        Engine::Handle<EntityComponent<>> component;
    };
    void Enter(EntityComponent<>* component);
    template <class F>
    void ForEachEntry(F&& f) const {
        for (std::uint8_t i = 0; i < _firstCount; ++i) f(_firstComponents[i]);
        for (const ComponentEntry& e : _moreComponents) f(e);
    }
    template <class Self>
    using EntryOf = std::conditional_t<std::is_const_v<Self>, const ComponentEntry, ComponentEntry>;
    // Each class is entered once, so the entry found in either part is the only one.
    template <class Self>
    static EntryOf<Self>* FindIn(Self& self, const std::type_info& type) {
        const auto typeOf = [](const ComponentEntry& e) -> const std::type_info& { return *e.type; };
        auto* first = self._firstComponents.data();
        auto* firstEnd = first + self._firstCount;
        if (auto* e = Engine::FindOfType(first, firstEnd, type, typeOf); e != firstEnd) return e;
        auto more = Engine::FindOfType(self._moreComponents.begin(), self._moreComponents.end(), type, typeOf);
        return more == self._moreComponents.end() ? nullptr : &*more;
    }
    Engine::Handle<EntitiesContainer> _entitiesContainer;
    // Keyed by exact class, in the order entered. Entities carry a handful of components, and the
    // systems look them up every frame: the first few sit inside the entity, not in memory of their own.
    static constexpr std::size_t kFirstComponents = 8;
    std::array<ComponentEntry, kFirstComponents> _firstComponents{};
    std::uint8_t _firstCount = 0;
    std::vector<ComponentEntry> _moreComponents;
    ComponentClassSet _enabledComponents;
};

}  // namespace Trevalo::Core::ECS
