#pragma once
// Declarations only, for headers that name render components and assets without using them.

namespace Engine {

class Camera;           ///< a view of the world
class Light;            ///< a directional light
class Material;         ///< a shared asset with a main colour
class MeshRenderer;     ///< draws a primitive mesh with a material
class Sprite;           ///< an image asset (pixels and pivot)
class SpriteRenderer;   ///< draws a sprite in the world
class ParticleSystem;   ///< a burst or stream of simple particles

}  // namespace Engine
