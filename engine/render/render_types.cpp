/*
 * Registers the render module's classes and enums with reflection in one call; a new reflected
 * render type must join this list to be registered along with them.
 */
#include "engine/render/render_types.h"

#include "engine/core/reflection.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace Engine {

void RegisterRenderTypes() {
    RegisterReflected<Camera, CameraClear, Light, LightType, Material, PrimitiveType, MeshRenderer,
                      ParticleSystem, Sprite, SpriteRenderer>();
}

}  // namespace Engine
