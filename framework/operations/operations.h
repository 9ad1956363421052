#pragma once
// The operations registry. The Operations behaviour registers every OperationBase on its own scene
// object, by exact run-time class, when it is created; Run<T>() runs the registered operation of
// class T. Registrations last for the rest of the run (kept per runtime, so tests start empty).

#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/async/task.h"
#include "engine/core/component.h"
#include "engine/core/main_loop.h"
#include "engine/core/reflection.h"
#include "framework/operations/operation_base.h"

namespace Trevalo::Core::OperationsCore {

/// The registered operations of one runtime, shared by every Operations behaviour.
class OperationsRegistry {
public:
    explicit OperationsRegistry(Engine::Runtime&) {}
    /// Adds an operation under its run-time class; a class already registered throws DuplicateKeyError.
    void Add(OperationBase<>* operation);
    /// The operation registered for a class, or null (also once it was destroyed).
    OperationBase<>* Find(const std::type_info& type) const;
    std::size_t Count() const { return _registeredOperations.size(); }
    static OperationsRegistry& Current() { return Engine::Runtime::Current().Service<OperationsRegistry>(); }

private:
    std::unordered_map<std::type_index, Engine::Handle<OperationBase<>>> _registeredOperations;
};

class Operations : public Engine::Behaviour {
    ENGINE_REFLECTED(Operations)
public:
    /// Runs the registered operation of class T and completes when it completes (its failure
    /// propagates). An unregistered class is logged and completes at once.
    template <class T>
    static Engine::Task<> Run() {
        static_assert(std::is_base_of_v<OperationBase<>, T>, "Run<T>() takes an operation class");
        return RunRegistered(typeid(T));
    }

protected:
    void WhenCreated() override;

private:
    static Engine::Task<> RunRegistered(const std::type_info& type);
};

}  // namespace Trevalo::Core::OperationsCore
