#pragma once
// An entity system over one component class T (always required, in addition to whatever the class
// declares). It keeps the T components of its matched entities and hands each one to
// OnComponentRegistered / OnComponentUnregistered.
//
// A T component destroyed while its entity is matched leaves AffectedComponents at once (its entity
// follows at the next registration update); OnComponentUnregistered is not called for it, since
// there is no component left to pass.

#include <cstdint>
#include <unordered_map>

#include "engine/core/object.h"
#include "framework/ecs/on_entity_system.h"

namespace Trevalo::Core::ECS {

template <class T>
class OnComponentSystem : public OnEntitySystem {
    static_assert(std::is_base_of_v<EntityComponent<>, T>, "OnComponentSystem<T> needs a component class");

public:
    /// The T components of the matched entities, live ones only.
    const OrderedSet<T*>& AffectedComponents() const { return _affectedComponents; }

protected:
    explicit OnComponentSystem(const SystemClassInfo& systemClass) : OnEntitySystem(systemClass) {}
    ~OnComponentSystem() override { ForgetComponents(); }

    /// With the entity's T component, when its entity starts to match; the component is added to
    /// AffectedComponents right after.
    virtual void OnComponentRegistered(T* component) {}
    /// With the entity's T component, after it left AffectedComponents.
    virtual void OnComponentUnregistered(T* component) {}

    ClassList AdditionalRequiredComponents() const override { return {&typeid(T)}; }

    void OnEntityRegistered(Entity* entity) final {
        T* component = entity->template EComponent<T>();
        if (!component) return;
        OnComponentRegistered(component);
        if (!IsFollowing(entity)) return;  // the hook made the entity leave again
        Watch(entity, component);
        _affectedComponents.Add(component);
    }
    void OnEntityUnregistered(Entity* entity) final {
        auto it = _watched.find(entity);
        if (it == _watched.end()) return;
        const Watched w = it->second;
        _watched.erase(it);
        T* component = w.handle.Get();
        _affectedComponents.Remove(w.component);
        if (!component) return;
        component->RemoveDestroyListener(w.listener);
        OnComponentUnregistered(component);
    }

    void WhenEnabled() override {
        ForgetComponents();
        OnEntitySystem::WhenEnabled();
    }
    void WhenDisabled() override {
        OnEntitySystem::WhenDisabled();
        ForgetComponents();
    }

private:
    struct Watched {
        T* component;
        Engine::Handle<T> handle;
        std::uint64_t listener;
    };

    void Watch(Entity* entity, T* component) {
        std::uint64_t key = component->AddDestroyListener([this, entity, component] {
            _affectedComponents.Remove(component);
            if (auto it = _watched.find(entity); it != _watched.end() && it->second.component == component) _watched.erase(it);
        });
        _watched[entity] = Watched{component, component, key};
    }
    void ForgetComponents() {
        for (auto& [entity, w] : _watched)
            if (T* c = w.handle.Get()) c->RemoveDestroyListener(w.listener);
        _watched.clear();
        _affectedComponents.Clear();
    }

    OrderedSet<T*> _affectedComponents;
    std::unordered_map<Entity*, Watched> _watched;
};

}  // namespace Trevalo::Core::ECS
