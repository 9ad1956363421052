/*
 * Registers the animator, its clip record and the two clip enums with reflection in one call.
 */
#include "engine/animation/animation_types.h"

#include "engine/animation/animator.h"
#include "engine/animation/animator_clip.h"
#include "engine/core/reflection.h"

namespace Engine {

void RegisterAnimationTypes() {
    RegisterReflected<Animator, AnimatorClip, AnimatorChannel, AnimatorCurve>();
}

}  // namespace Engine
