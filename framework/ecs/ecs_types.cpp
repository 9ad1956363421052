/*
 * Hands Entity and the two container classes to the engine's reflection registry in one call made
 * at start-up.
 */
#include "framework/ecs/ecs_types.h"

#include "engine/core/reflection.h"
#include "framework/ecs/entities_container.h"
#include "framework/ecs/entity.h"
#include "framework/ecs/systems_container.h"

namespace Trevalo::Core::ECS {

void RegisterEcsTypes() {
    Engine::RegisterReflected<Entity, EntitiesContainer, SystemsContainer>();
}

}  // namespace Trevalo::Core::ECS
