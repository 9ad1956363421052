#pragma once
// The catalogue of systems: at most one system per exact class, walked in the order the systems were
// catalogued. Switches systems by tag or all at once, creates the systems that declare
// RegisterAutomatically, and waits for systems to finish their initialisation.

#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/async/task.h"
#include "engine/core/object.h"
#include "framework/ecs/base_system.h"
#include "framework/managers/singleton.h"

namespace Trevalo::Core::ECS {

class SystemsContainer : public Utilities::Singleton<SystemsContainer> {
    ENGINE_REFLECTED(SystemsContainer)
public:
    /// The live container, or null when there is none yet or it has shut down; never creates one and
    /// never warns (for teardown paths).
    static SystemsContainer* Existing();

    /// Enters `system` under `systemClass`. Null throws ArgumentNullError("system"); a class already
    /// catalogued is logged and the catalogue stays as it is.
    void AddSystemToCatalog(BaseSystem* system, const std::type_info& systemClass);
    /// Removes the entry of the class, whichever system it holds.
    void RemoveSystemFromCatalog(const std::type_info& systemClass);
    bool CheckIfSystemCataloged(const std::type_info& systemClass) const;
    /// Catalogued and its behaviour enabled.
    bool CheckIfSystemEnabled(const std::type_info& systemClass) const;
    /// The catalogued system of class T, or null.
    template <class T>
    T* GetSystem() const {
        return static_cast<T*>(Find(typeid(T)));
    }
    /// The catalogued systems, in catalogue order.
    std::vector<BaseSystem*> CatalogedSystems() const;

    /// Switch off / on every catalogued system carrying `tag` (exact match), from a snapshot.
    void DisableSystemsWithTag(const std::string& tag);
    void EnableSystemsWithTag(const std::string& tag);
    void DisableAllRegisteredSystems();
    void EnableAllRegisteredSystems();

    /// Adds one system of every registered class that declares RegisterAutomatically, in
    /// registration order, to this container's object; a class already catalogued is logged and
    /// skipped.
    void CreateAutomaticSystems();

    /// Waits frame by frame until a system of the class is catalogued, then until it is initialised.
    Engine::Task<> SystemInitializationAwaiter(const std::type_info& systemClass);
    template <class T>
    Engine::Task<> SystemInitializationAwaiter() {
        return SystemInitializationAwaiter(typeid(T));
    }
    /// The same for the systems carrying `tag`: waits for at least one, then for each of the snapshot.
    Engine::Task<> SystemsWithTagInitializationAwaiter(std::string tag);
    /// The same for every catalogued system. Systems catalogued after the snapshot are not waited for;
    /// a system destroyed before it is initialised is skipped; the wait has no time limit.
    Engine::Task<> AllSystemsInitializationAwaiter();

private:
    struct Entry {
        std::type_index type;
        Engine::Handle<BaseSystem> system;
    };
    BaseSystem* Find(const std::type_info& systemClass) const;
    std::vector<BaseSystem*> Select(const std::function<bool(const BaseSystem&)>& pick) const;
    Engine::Task<> AwaitInitialization(std::function<bool(const BaseSystem&)> pick);

    std::vector<Entry> _systemsCatalog;
};

}  // namespace Trevalo::Core::ECS
