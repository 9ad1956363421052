#pragma once
// The start sequence's hook for loading work before the managers are awaited; it has none yet.

#include "engine/core/reflection.h"
#include "framework/operations/operation_base.h"

namespace Oskerra::Quorrin::AppOperations {

class PreloadOperation : public Trevalo::Core::OperationsCore::OperationBase<> {
    ENGINE_REFLECTED(PreloadOperation)
public:
    using OperationBase<>::Run;
    /// Completes at once.
    Engine::Task<> Run() override;
};

}  // namespace Oskerra::Quorrin::AppOperations
