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
// read of the list or once they are half of it.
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
        // Squeezed here too once holes are half the list: a run nobody draws (headless) never reads it.
        if (++_holes * 2 > _items.size()) Squeeze();
    }
    /// Enabled components in enabling order.
    const std::vector<T*>& Items() const {
        if (_holes > 0) Squeeze();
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
        _holes = 0;
    }

    mutable std::vector<T*> _items;
    mutable std::unordered_map<T*, std::size_t> _at;  // where each item is in _items
    mutable std::size_t _holes = 0;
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
