#pragma once
// Opens the application's page in the platform store, through the engine's URL opener (never a
// shell). The store address and the package name are scene settings.

#include <string>

#include "engine/core/reflection.h"
#include "framework/operations/operation_base.h"

namespace Oskerra::Quorrin::AppOperations {

class ShowRateUsOperation : public Trevalo::Core::OperationsCore::OperationBase<> {
    ENGINE_REFLECTED(ShowRateUsOperation)
public:
    using OperationBase<>::Run;
    /// Asks the platform to open StoreUrl(); completes at once without waiting for the store.
    Engine::Task<> Run() override;
    /// The store's application-details address followed by the package name.
    std::string StoreUrl() const { return _storeAddress + _packageName; }

private:
    std::string _storeAddress = "https://play.google.com/store/apps/details?id=";
    std::string _packageName = "com.oskerra.";
};

}  // namespace Oskerra::Quorrin::AppOperations
