/*
 * Registers the operation for reflection and gives it an empty coroutine, so running it does no
 * work.
 */
#include "game/app/preload_operation.h"

namespace Oskerra::Quorrin::AppOperations {

ENGINE_REFLECT(PreloadOperation, "Oskerra.Quorrin.AppOperations.PreloadOperation") {
    r.Base<Trevalo::Core::OperationsCore::OperationBase<>>();
}

Engine::Task<> PreloadOperation::Run() { co_return; }

}  // namespace Oskerra::Quorrin::AppOperations
