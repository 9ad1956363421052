#pragma once
// A node of the scene graph: a name, an active switch, a layer, a transform, components and
// children. Templates (prefabs) are scene objects outside any scene: their behaviours never run.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <typeindex>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace Engine {

class Scene;
struct ClassInfo;

namespace Detail {
/// dynamic_cast<T*> with each answer remembered per dynamic class. Component lookups ask the same
/// few questions all frame, and every failed step of a dynamic_cast compares type names as strings
/// (GCC's type_info equality falls back to strcmp whenever the addresses differ). The pointer offset
/// for one most-derived class never varies. Without it a 2,000-bot bench run executes 9 % more
/// instructions.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        constexpr std::ptrdiff_t kNotA = std::numeric_limits<std::ptrdiff_t>::min();
        thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> known;
        const Component& object = *c;
        const std::type_info* type = &typeid(object);
        if (auto it = known.find(type); it != known.end())
            return it->second == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + it->second);
        T* t = dynamic_cast<T*>(c);
        known.emplace(type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA);
        return t;
    }
}
}  // namespace Detail

class SceneObject final : public Object {
public:
    /// Use World::CreateObject (in a scene) or SceneObject::CreateDetached (a template).
    explicit SceneObject(std::string name = "SceneObject");
    ~SceneObject() override;

    /// A new object outside every scene, owned by the caller (templates, assets).
    static std::unique_ptr<SceneObject> CreateDetached(std::string name);

    Transform& GetTransform() const { return *_transform; }
    Scene* GetScene() const { return _scene; }
    /// True when this object belongs to a loaded scene (not a template).
    bool IsInScene() const { return _scene != nullptr; }
    SceneObject* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<SceneObject>>& ChildObjects() const { return _children; }

    bool ActiveSelf() const { return _activeSelf; }
    /// Active and every parent active (always false for templates).
    bool ActiveInHierarchy() const;
    /// Deactivating disables the behaviours below; activating creates or enables them.
    void SetActive(bool active);
    /// Calls of SetActive so far, also those that changed nothing: a loader that defers activation
    /// tells from it whether a behaviour set the switch in the meantime.
    std::uint32_t ActiveWrites() const { return _activeWrites; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    /// Adds a component; on an active object in a scene its WhenCreated and WhenEnabled run inside
    /// the call. Adding a Transform subclass replaces the object's transform.
    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>();
        T* raw = c.get();
        if constexpr (std::is_base_of_v<Behaviour, T>) static_cast<Behaviour*>(raw)->_frameHooks = EntryPointsOf<T>::FrameHooks();
        Attach(std::move(c));
        return raw;
    }
    /// Adds a component of a reflected class (content loading).
    Component* AddComponent(const ClassInfo& cls);

    /// First component that is a T (T or a subclass), or nullptr.
    template <class T> T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = Detail::ComponentCast<T>(c.get()); t && !t->IsDestroyRequested()) return t;
        return nullptr;
    }
    /// The component of exactly the class T, or nullptr.
    template <class T> T* GetExactComponent() const {
        for (auto& c : _components) {
            const Component& component = *c;
            if (typeid(component) == typeid(T) && !component.IsDestroyRequested()) return static_cast<T*>(c.get());
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = Detail::ComponentCast<T>(c.get()); t && !t->IsDestroyRequested()) out.push_back(t);
        return out;
    }
    /// Depth-first over this object and its descendants; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchyOrTemplate()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// This object, then its parents upward.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->_parent)
            if (includeInactive || o->ActiveInHierarchyOrTemplate())
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// "Parent/Child" path from the root of this object's tree.
    std::string Path() const;

private:
    friend class Transform;
    friend class World;
    friend class Scene;

    void Attach(std::unique_ptr<Component> c);
    void LinkParent(SceneObject* parent);
    bool ActiveInHierarchyOrTemplate() const { return _scene ? ActiveInHierarchy() : ActiveSelfChain(); }
    bool ActiveSelfChain() const;
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchyOrTemplate()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : _children) child->CollectInChildren<T>(out, includeInactive);
    }

    std::vector<std::unique_ptr<Component>> _components;  // [0] is the transform
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    SceneObject* _parent = nullptr;
    Scene* _scene = nullptr;
    bool _activeSelf = true;
    std::uint32_t _activeWrites = 0;
    int _layer = 0;
};

template <class T> T* Component::GetComponent() const { return _owner->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return _owner->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent(bool inc) const { return _owner->GetComponentInParent<T>(inc); }

/// A loaded scene: its name and its root objects (in order).
class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    ~Scene();
    const std::string& Name() const { return _name; }
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }

private:
    friend class World;
    friend class Transform;
    friend class SceneObject;
    std::string _name;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

}  // namespace Engine
