/*
 * Maps each manager class to one registered handle and lets coroutines wait for a class that is
 * not there yet. Register fills the map and then assigns _newRegisteredManager, the reactive value
 * that pending ResolveAsync calls watch. The catalogue is a separate list of type pointers that
 * supplies the walk order of AllManagersRegistrationAwaiter.
 */
#include "framework/managers/managers_container.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/async/cancellation.h"
#include "framework/managers/first_value_await.h"
#include "framework/managers/stack_trace.h"
#include "framework/managers/typed_manager.h"

namespace Trevalo::Core::ManagersCore {

ENGINE_REFLECT(ManagersContainer, "Trevalo.Core.ManagersCore.ManagersContainer") {}

void ReportProhibitedManagerMethods(const std::string& managerName, const std::vector<std::string_view>& declared) {
    static constexpr std::string_view kHooks[] = {"WhenCreated", "WhenStarted", "WhenEnabled", "WhenDisabled", "WhenDestroyed"};
    for (std::string_view name : declared)
        if (std::find(std::begin(kHooks), std::end(kHooks), name) != std::end(kHooks))
            Engine::Log::Error("[Manager]: Prohibited method declared! Manager = " + managerName + "; methodName = " + std::string(name));
}

Manager<>* ManagersContainer::Find(const std::type_info& managerType) const {
    auto it = _registeredManagers.find(managerType);
    return it == _registeredManagers.end() ? nullptr : it->second.Get();
}

void ManagersContainer::Register(const std::type_info& type, Manager<>* manager) {
    // The test is on the key alone, so an entry must be erased by UnregisterManager before another
    // instance of the class can register.
    if (_registeredManagers.contains(type)) {
        Engine::Log::Error("[ManagersContainer]: Couldn't register manager " + Engine::TypeName::Full(type) + " -> " +
                               manager->GetSceneObject().Name() + "! Another instance of this manager is already registered.",
                           this);
        return;
    }
    // The map comes first because the assignment below resumes waiters inside itself, and a
    // resumed waiter that calls Resolve must already find this manager.
    _registeredManagers[type] = manager;
    _newRegisteredManager = Engine::Handle<Manager<>>(manager);
}

Engine::Task<Manager<>*> ManagersContainer::ResolveAsync(const std::type_info& managerType, float timeOut) {
    // The wait below reacts only to the latest registration and later ones, so a manager
    // registered earlier can be found only through the map.
    if (Manager<>* registered = Find(managerType)) co_return registered;
    // Taken before the first suspension, while the caller's frames are still on the stack.
    const StackTrace startedAt = StackTrace::Capture();

    Engine::CancellationSource timeout;
    timeout.CancelAfterRealtime(timeOut);
    std::optional<Engine::Handle<Manager<>>> found = co_await FirstValueAwait<Engine::Handle<Manager<>>>(
        _newRegisteredManager,
        [&managerType](const Engine::Handle<Manager<>>& m) {
            // The handle is null before any registration or once its manager is destroyed, and
            // typeid on a dereferenced null pointer throws, so the null test goes first. Capturing
            // managerType by reference holds across the suspension because type_info objects last
            // for the whole program.
            const Manager<>* manager = m.Get();
            return manager && typeid(*manager) == managerType;
        },
        timeout.Token());
    timeout.Dispose();
    if (found) co_return found->Get();

    Engine::Log::Error("[ManagersContainer]: Awaiting for " + Engine::TypeName::Full(managerType) + " Manager timed out!");
    Engine::Log::Error("StackTrace: " + startedAt.ToString());
    co_return nullptr;
}

void ManagersContainer::AddManagerToCatalog(const std::type_info& managerType) {
    // Compares the type_info objects, not their addresses, since one class may have several such
    // objects across shared libraries.
    auto same = [&](const std::type_info* t) { return *t == managerType; };
    if (std::any_of(_catalogedManagersTypes.begin(), _catalogedManagersTypes.end(), same)) {
        Engine::Log::Error("[ManagersContainer]: Couldn't add " + Engine::TypeName::Full(managerType) +
                               " manager to catalog Another instance of this manager is already added.",
                           this);
        return;
    }
    _catalogedManagersTypes.push_back(&managerType);
}

void ManagersContainer::RemoveManagerFromCatalog(const std::type_info& managerType) {
    auto it = std::find_if(_catalogedManagersTypes.begin(), _catalogedManagersTypes.end(), [&](const std::type_info* t) { return *t == managerType; });
    // erase must not be given end(), so an uncatalogued class has to be filtered out here.
    if (it != _catalogedManagersTypes.end()) _catalogedManagersTypes.erase(it);
}

std::vector<std::string> ManagersContainer::CatalogedManagerNames() const {
    std::vector<std::string> out;
    for (const std::type_info* t : _catalogedManagersTypes) out.push_back(Engine::TypeName::Full(*t));
    return out;
}

Engine::Task<> ManagersContainer::AllManagersRegistrationAwaiter() {
    // A snapshot: the catalogue is not meant to change during the walk, and must not break it if it does.
    const std::vector<const std::type_info*> catalogue = _catalogedManagersTypes;
    // The waits run one after another, each with a fresh time-out: two classes that never register
    // take 2 x 30 = 60 seconds. A manager that registers during an earlier wait is then returned
    // at once from the map.
    for (const std::type_info* type : catalogue) co_await ResolveAsync(*type, DEFAULT_TIMEOUT);
}

}  // namespace Trevalo::Core::ManagersCore
