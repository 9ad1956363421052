#pragma once
// The enabled render components of the running world, kept by their WhenEnabled/WhenDisabled hooks so
// that a frame visits only what draws. Disabling always runs before destruction, so the lists never
// hold a destroyed component. Internal to the render module and its tests.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Engine {

class Camera;
class Light;
class MeshRenderer;
class SpriteRenderer;
class ParticleSystem;

// Joining and leaving take constant time however many components a crowd enables (each bot has
// a dozen renderers): a leaver leaves a hole, and the holes are squeezed out, in order, at the next
// read of the list.
template <class T>
class RenderList {
public:
    void Add(T* item) {
        if (_at.try_emplace(item, _items.size()).second) _items.push_back(item);
    }
    void Remove(T* item) {
        const auto it = _at.find(item);
        if (it == _at.end()) return;
        _items[it->second] = nullptr;
        _at.erase(it);
        _holes = true;
    }
    /// Enabled components in enabling order.
    const std::vector<T*>& Items() const {
        if (_holes) Squeeze();
        return _items;
    }

private:
    void Squeeze() const {
        std::size_t kept = 0;
        for (T* item : _items) {
            if (!item) continue;
            _at[item] = kept;
            _items[kept++] = item;
        }
        _items.resize(kept);
        _holes = false;
    }

    mutable std::vector<T*> _items;
    mutable std::unordered_map<T*, std::size_t> _at;  // where each item is in _items
    mutable bool _holes = false;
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
