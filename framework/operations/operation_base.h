#pragma once
// An operation: a named, reusable piece of application flow placed on the operations object of the
// main scene and started by class through Operations::Run<T>(). `OperationBase<>` takes no argument;
// `OperationBase<T>` adds a typed argument.

#include <any>
#include <string>

#include "engine/async/task.h"
#include "engine/core/log.h"
#include "engine/core/type_name.h"
#include "framework/managers/mb_with_log.h"

namespace Trevalo::Core::OperationsCore {

template <class T = void>
class OperationBase;

template <>
class OperationBase<void> : public Trevalo::Utilities::MBWithLog {
public:
    /// Completes at once unless a concrete operation overrides it.
    virtual Engine::Task<> Run() { co_return; }
    /// An argument of any type (empty: none). Completes at once by default.
    virtual Engine::Task<> Run(std::any args) { co_return; }
};

template <class T>
class OperationBase : public OperationBase<> {
public:
    /// Runs with no argument, which is never a T: only logs the incorrect-arguments error.
    Engine::Task<> Run() override { return Run(std::any{}); }
    /// Runs Run(T) when `args` holds a T; otherwise logs and completes at once.
    Engine::Task<> Run(std::any args) override {
        if (const T* typed = std::any_cast<T>(&args)) return Run(*typed);
        Engine::Log::Error("[Operations]: operation " + Engine::TypeName::ShortOf(*this) + " called with incorrect arguments", this);
        return Completed();
    }
    /// The typed run; completes at once by default.
    virtual Engine::Task<> Run(const T& args) { co_return; }

private:
    static Engine::Task<> Completed() { co_return; }
};

}  // namespace Trevalo::Core::OperationsCore
