#pragma once
// The one registry of enabled entities. It announces an entity's registration, its unregistration and
// each change of its enabled component classes; systems learn about entities only through these three
// signals, which call their subscribers synchronously, in subscription order.

#include <typeindex>
#include <vector>

#include "engine/reactive/signal.h"
#include "framework/ecs/entity.h"
#include "framework/ecs/ordered_set.h"
#include "framework/managers/singleton.h"

namespace Trevalo::Core::ECS {

class EntitiesContainer : public Utilities::Singleton<EntitiesContainer> {
    ENGINE_REFLECTED(EntitiesContainer)
public:
    /// Fired after the entity was added.
    Engine::Signal<Entity*> EntityRegistered;
    /// Fired for a registered entity after its EnabledComponents changed.
    Engine::Signal<Entity*> EntityRegistrationUpdated;
    /// Fired after the entity was removed (its EnabledComponents still hold the last set).
    Engine::Signal<Entity*> EntityUnregistered;

    /// Called by Entity only. Registering twice, or unregistering an unknown entity, does nothing.
    void RegisterEntity(Entity* entity);
    void UnregisterEntity(Entity* entity);
    void UpdateEntityRegistration(Entity* entity);

    /// The registered entities whose EnabledComponents contain exactly `component`, in a new list.
    std::vector<Entity*> GetAllEntitiesWithComponent(std::type_index component) const;
    const OrderedSet<Entity*>& RegisteredEntities() const { return _registeredEntities; }

private:
    OrderedSet<Entity*> _registeredEntities;
};

}  // namespace Trevalo::Core::ECS
