#pragma once
// Back to the main menu after a round (or from the pause panel). With levels behind the menu, a level
// that stands unplayed is kept and a played one is replaced behind a fade; otherwise the level is
// cleared and the tower's idle view shown behind a fade.

#include "engine/core/reflection.h"
#include "framework/operations/operation_base.h"

namespace Oskerra::Quorrin::AppOperations {

class OpenMainMenuOperation : public Trevalo::Core::OperationsCore::OperationBase<> {
    ENGINE_REFLECTED(OpenMainMenuOperation)
public:
    using OperationBase<>::Run;
    /// Seconds of each screen fade.
    static constexpr float kFadeDuration = 0.5f;
    /// Fails (NullReferenceError) when MWorld does not resolve, leaving the screen faded.
    Engine::Task<> Run() override;
};

}  // namespace Oskerra::Quorrin::AppOperations
