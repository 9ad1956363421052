#pragma once
// The registry of managers: one live instance per manager class, waits (with a time-out) for managers
// that have not registered yet, and the catalogue of every manager created, in creation order.

#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/async/task.h"
#include "engine/core/errors.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/reactive/reactive_value.h"
#include "framework/managers/manager.h"
#include "framework/managers/singleton.h"

namespace Trevalo::Core::ManagersCore {

class ManagersContainer : public Trevalo::Utilities::Singleton<ManagersContainer> {
    ENGINE_REFLECTED(ManagersContainer)
public:
    /// Seconds of real time a resolve waits before it gives up.
    static constexpr float DEFAULT_TIMEOUT = 30.0f;

    /// Registers `manager` under class T and releases the waiters for T. A null or destroyed manager
    /// throws ArgumentNullError("manager"); a second manager of class T is logged and ignored.
    template <class T>
    void RegisterManager(T* manager) {
        static_assert(std::is_base_of_v<Manager<>, T>);
        if (!manager || !Engine::Object::Resolve(manager->Id()) || manager->IsDestroyRequested()) throw Engine::ArgumentNullError("manager");
        Register(typeid(T), manager);
    }
    /// Removes the entry of class T, whichever instance it holds. Null throws ArgumentNullError("manager").
    template <class T>
    void UnregisterManager(T* manager) {
        if (!manager) throw Engine::ArgumentNullError("manager");
        _registeredManagers.erase(typeid(T));
    }

    /// The registered manager of class T, or null; never waits.
    template <class T>
    T* Resolve() const {
        return dynamic_cast<T*>(Find(typeid(T)));
    }
    /// The registered manager of a class, or null.
    Manager<>* Find(const std::type_info& managerType) const;

    /// The manager of class T once it registers; null (with two logged errors) after `timeOut`
    /// seconds of real time.
    template <class T>
    Engine::Task<T*> ResolveAsync(float timeOut) {
        Manager<>* found = co_await ResolveAsync(typeid(T), timeOut);
        co_return dynamic_cast<T*>(found);
    }
    /// Waits for a manager whose run-time class is exactly `managerType` (a subclass does not match).
    /// The caller's stack is captured on every call for the time-out report.
    Engine::Task<Manager<>*> ResolveAsync(const std::type_info& managerType, float timeOut);

    /// Appends a manager class to the catalogue (a class already there is logged and ignored).
    void AddManagerToCatalog(const std::type_info& managerType);
    /// Removes the first occurrence of the class (nothing when absent).
    void RemoveManagerFromCatalog(const std::type_info& managerType);
    /// The catalogued classes, in creation order of their managers.
    std::vector<std::string> CatalogedManagerNames() const;

    /// Resolves every catalogued class in catalogue order; each missing one costs its time-out.
    Engine::Task<> AllManagersRegistrationAwaiter();

    /// The last manager registered (kept after it unregisters, null once destroyed).
    const Engine::ReactiveValue<Engine::Handle<Manager<>>>& NewRegisteredManager() const { return _newRegisteredManager; }

private:
    void Register(const std::type_info& type, Manager<>* manager);

    std::unordered_map<std::type_index, Engine::Handle<Manager<>>> _registeredManagers;
    Engine::ReactiveValue<Engine::Handle<Manager<>>> _newRegisteredManager;
    std::vector<const std::type_info*> _catalogedManagersTypes;
};

}  // namespace Trevalo::Core::ManagersCore
