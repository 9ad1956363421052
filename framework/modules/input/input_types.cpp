/*
 * Hands the input manager and its nested swipe-direction enumeration to the engine's reflection
 * together.
 */
#include "framework/modules/input/input_types.h"

#include "engine/core/reflection.h"
#include "framework/modules/input/m_input.h"

namespace Trevalo::Modules::Input {

void RegisterInputTypes() {
    Engine::RegisterReflected<MInput, MInput::SwipeDirection>();
}

}  // namespace Trevalo::Modules::Input
