#pragma once
// The enabled render components of the running world, kept by their WhenEnabled/WhenDisabled hooks so
// that a frame visits only what draws. Disabling always runs before destruction, so the lists never
// hold a destroyed component. Internal to the render module and its tests.

#include "engine/core/stable_list.h"

namespace Engine {

class Camera;
class Light;
class MeshRenderer;
class SpriteRenderer;
class ParticleSystem;

// Enabled components in enabling order.
template <class T>
using RenderList = StableList<T*>;

struct RenderRegistry {
    RenderList<Camera> cameras;
    RenderList<Light> lights;
    RenderList<MeshRenderer> meshes;
    RenderList<SpriteRenderer> sprites;
    RenderList<ParticleSystem> particles;
    static RenderRegistry& Get();
};

}  // namespace Engine
