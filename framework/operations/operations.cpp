/*
 * Collects the operations that sit on a scene object into a registry shared by the whole runtime
 * and runs them by class. On creation, Operations hands its sibling components to the registry one
 * at a time, and a later run request looks its class up there and awaits the operation found. The
 * lookup does not wait, so the behaviour must have been created before a run is requested.
 */
#include "framework/operations/operations.h"

#include <exception>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_name.h"

namespace Trevalo::Core::OperationsCore {

ENGINE_REFLECT(Operations, "Trevalo.Core.OperationsCore.Operations") {}

// Keys the entry by the object's run-time class, not by OperationBase, so an operation is found
// under its most derived class alone.
void OperationsRegistry::Add(OperationBase<>* operation) {
    const std::type_info& type = typeid(*operation);
    if (_registeredOperations.contains(type))
        throw Engine::DuplicateKeyError("An item with the same key has already been added. Key: " + Engine::TypeName::Full(type));
    _registeredOperations[type] = operation;
}

OperationBase<>* OperationsRegistry::Find(const std::type_info& type) const {
    // A class that was not added and an operation destroyed since give the same null, so callers
    // need a single test.
    auto it = _registeredOperations.find(type);
    return it == _registeredOperations.end() ? nullptr : it->second.Get();
}

void Operations::WhenCreated() {
    OperationsRegistry& registry = OperationsRegistry::Current();
    try {
        for (OperationBase<>* operation : GetSceneObject().GetComponents<OperationBase<>>()) registry.Add(operation);
    } catch (const std::exception& e) {
        // A second operation of one class ends the registration there; the later ones stay unregistered.
        Engine::Log::Error(e.what(), this);
    }
}

Engine::Task<> Operations::RunRegistered(const std::type_info& type) {
    OperationBase<>* operation = OperationsRegistry::Current().Find(type);
    if (!operation) {
        Engine::Log::Error("[Operations]: " + Engine::TypeName::Full(type) + " operation is not registered");
        co_return;
    }
    co_await operation->Run();
}

}  // namespace Trevalo::Core::OperationsCore
