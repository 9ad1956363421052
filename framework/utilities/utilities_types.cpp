/*
 * Lists the types that the engine's reflection learns from this module; a new one is added here.
 */
#include "framework/utilities/utilities_types.h"

#include "engine/core/reflection.h"
#include "framework/utilities/animation_curve.h"
#include "framework/utilities/int2.h"

namespace Trevalo::Utilities {

void RegisterUtilitiesTypes() {
    Engine::RegisterReflected<Keyframe, AnimationCurve, Int2>();
}

}  // namespace Trevalo::Utilities
