/*
 * Makes the tween enums Ease and LoopType known to the reflection system.
 */
#include "engine/tween/tween_types.h"

#include "engine/core/reflection.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"

namespace Engine {

void RegisterTweenTypes() {
    RegisterReflected<Ease, LoopType>();
}

}  // namespace Engine
