#pragma once
// A system over the registered entities whose enabled component classes include every required
// class and none of the excluded ones. It matches them when its initialisation completes, then
// follows the registry's three signals; each matched entity has a bag of subscriptions that ends
// when the entity leaves the system (or the system is disabled).
//
// Hook timing: OnEntityRegistered runs with the entity's bag already made. For an entity matched by
// the initialisation the entity is already in AffectedEntities then; for one matched later by a
// registry signal it is added right after the hook. OnEntityUnregistered runs after the bag was
// disposed and the entity removed.

#include <array>
#include <cstddef>
#include <memory>
#include <typeindex>
#include <utility>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/reactive/subscription_bag.h"
#include "framework/ecs/base_system.h"
#include "framework/ecs/component_rows.h"
#include "framework/ecs/entities_container.h"
#include "framework/ecs/ordered_set.h"

namespace Trevalo::Core::ECS {

class OnEntitySystem : public BaseSystem {
public:
    /// The entities matched now. Iterate a Snapshot() when the loop may change the membership.
    const OrderedSet<Entity*>& AffectedEntities() const { return _affectedEntities; }
    /// Required and excluded classes: the declarations' first, then the Additional…() ones.
    const ClassList& RequiredComponents() const { return _requiredClasses; }
    const ClassList& ExcludedComponents() const { return _excludedClasses; }

    /// The entity's EnabledComponents hold every required class and no excluded one.
    bool IsEntitySuited(const Entity* entity) const;
    /// Adds `disposable` to the bag of `entity` while the entity has one (it is matched, or being
    /// matched); otherwise the disposable is neither kept nor disposed.
    void AddToEntityDisposable(Entity* entity, const Engine::Disposable& disposable);

protected:
    explicit OnEntitySystem(const SystemClassInfo& systemClass) : BaseSystem(systemClass) {}

    /// When an entity starts to match (see the hook timing above).
    virtual void OnEntityRegistered(Entity* entity) {}
    /// When a matched entity stops matching or leaves the registry; also for a suited entity that
    /// leaves the registry without having been matched.
    virtual void OnEntityUnregistered(Entity* entity) {}
    /// Further required / excluded classes computed in code; read once, when the system is created.
    virtual ClassList AdditionalRequiredComponents() const { return {}; }
    virtual ClassList AdditionalExcludedComponents() const { return {}; }

    /// Calls visit(entity, Cs&...) for each matched entity whose components of the classes Cs (each a
    /// required class) are all live, in matching order. The components are found when the entity is
    /// matched, not at every walk; what the walk hands over is what EComponent would return. An entity
    /// that leaves during the walk is not visited after; one matched during it waits for the next.
    template <class... Cs, class F>
    void ForEachMatched(F&& visit) {
        ComponentRows& rows = Rows();
        const std::array<std::size_t, sizeof...(Cs)> columns{rows.ColumnOf(typeid(Cs))...};
        const ComponentRows::Walk walk(rows);
        const std::size_t count = rows.Count();
        for (std::size_t row = 0; row < count; ++row) {  // rows never shrink during a walk
            Entity* entity = rows.EntityAt(row);
            if (!entity) continue;
            std::array<EntityComponent<>*, sizeof...(Cs)> found{};
            bool complete = true;
            for (std::size_t k = 0; k < found.size() && complete; ++k) complete = (found[k] = rows.At(row, columns[k])) != nullptr;
            if (!complete) continue;
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                visit(*entity, static_cast<Cs&>(*found[I])...);
            }(std::index_sequence_for<Cs...>{});
        }
    }

    /// True while the entity has a bag here: matched, or inside its OnEntityRegistered.
    bool IsFollowing(const Entity* entity) const { return _entitiesDisposables.contains(const_cast<Entity*>(entity)); }

    Engine::Task<> Initialization(Engine::CancellationToken token) override;
    void WhenCreated() override;
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    void Match(Entity* entity);
    void UnregisterFromSystem(Entity* entity);
    void DropAllEntities();
    void OnRegistered(Entity* entity);
    void OnUnregistered(Entity* entity);
    void OnRegistrationUpdated(Entity* entity);
    void AddAffected(Entity* entity);
    void RemoveAffected(Entity* entity);
    /// The rows of the matched entities, made at the first walk and kept from then on.
    ComponentRows& Rows();

    OrderedSet<Entity*> _affectedEntities;
    ClassList _requiredClasses;
    ClassList _excludedClasses;
    std::vector<std::type_index> _requiredComponents;
    std::vector<std::type_index> _excludedComponents;
    Engine::Handle<EntitiesContainer> _entitiesContainer;
    std::unordered_map<Entity*, std::unique_ptr<Engine::SubscriptionBag>> _entitiesDisposables;
    // Only systems that walk their entities every frame pay for rows (a destroy listener per cell).
    std::unique_ptr<ComponentRows> _rows;
};

}  // namespace Trevalo::Core::ECS
