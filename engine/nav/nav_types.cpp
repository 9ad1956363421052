/*
 * Registers the navigation module's components and enums with the engine's reflection in one call.
 */
#include "engine/nav/nav_types.h"

#include "engine/core/reflection.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_source.h"

namespace Engine {

void RegisterNavTypes() {
    RegisterReflected<NavAgent, NavAvoidance, NavMeshSource, NavShape, NavArea>();
}

}  // namespace Engine
