#pragma once
// The enabled render components of the running world, kept by their WhenEnabled/WhenDisabled hooks so
// that a frame visits only what draws. Disabling always runs before destruction, so the lists never
// hold a destroyed component. Internal to the render module and its tests.

#include <algorithm>
#include <vector>

namespace Engine {

class Camera;
class Light;
class MeshRenderer;
class SpriteRenderer;
class ParticleSystem;

template <class T>
class RenderList {
public:
    void Add(T* item) {
        if (std::find(_items.begin(), _items.end(), item) == _items.end()) _items.push_back(item);
    }
    void Remove(T* item) { std::erase(_items, item); }
    /// Enabled components in enabling order.
    const std::vector<T*>& Items() const { return _items; }

private:
    std::vector<T*> _items;
};

struct RenderRegistry {
    RenderList<Camera> cameras;
    RenderList<Light> lights;
    RenderList<MeshRenderer> meshes;
    RenderList<SpriteRenderer> sprites;
    RenderList<ParticleSystem> particles;
    static RenderRegistry& Get();
};

}  // namespace Engine
