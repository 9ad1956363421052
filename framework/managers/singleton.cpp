#include "framework/managers/singleton.h"

namespace Trevalo::Utilities {

SingletonStates::SingletonStates(Engine::Runtime& runtime) {
    // Quitting shuts every singleton down, as destroying one does.
    runtime.Loop().AddQuitHandler([this] {
        for (auto& [type, state] : _states) state.shuttingDown = true;
    });
}

}  // namespace Trevalo::Utilities
