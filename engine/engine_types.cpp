/*
 * Calls ten modules' type registrations in one fixed sequence, core first and haptics last, so
 * start-up needs a single call; a further module with reflected types has to be added to this
 * sequence by hand.
 */
#include "engine/engine_types.h"

#include "engine/animation/animation_types.h"
#include "engine/audio/audio_types.h"
#include "engine/core/core_types.h"
#include "engine/haptics/haptics_types.h"
#include "engine/nav/nav_types.h"
#include "engine/physics/physics_types.h"
#include "engine/pool/pool_types.h"
#include "engine/render/render_types.h"
#include "engine/tween/tween_types.h"
#include "engine/ui/ui_types.h"

namespace Engine {

void RegisterEngineTypes() {
    RegisterCoreTypes();
    RegisterTweenTypes();
    RegisterPoolTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterPhysicsTypes();
    RegisterNavTypes();
    RegisterAnimationTypes();
    RegisterAudioTypes();
    RegisterHapticsTypes();
}

}  // namespace Engine
