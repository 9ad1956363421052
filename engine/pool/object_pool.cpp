/*
 * Keeps instances of templates for reuse, each in one of two lists: spawned or parked. Spawn takes
 * a parked instance with the same template id, or instantiates one, and activates it; Despawn
 * deactivates it and parks it under the pool's transform. Other code may destroy instances at any
 * time, so the methods call Prune before they rely on either list.
 */
#include "engine/pool/object_pool.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace Engine {

ENGINE_REFLECT(ObjectPool, "Engine.ObjectPool") { r.Base<Behaviour>(); }

// Const because the queries call it too; both lists are mutable for that. An instance whose
// destruction has only been requested already counts as gone.
void ObjectPool::Prune() const {
    auto dead = [](const Entry& e) { return !e.instance || e.instance->IsDestroyRequested(); };
    std::erase_if(_spawned, dead);
    std::erase_if(_parked, dead);
}

Transform* ObjectPool::Spawn(const SceneObject* templ, Transform* parent) { return SpawnImpl(templ, std::nullopt, std::nullopt, parent); }

Transform* ObjectPool::Spawn(const SceneObject* templ, const Vec3& position, const Quat& rotation, Transform* parent) {
    return SpawnImpl(templ, position, rotation, parent);
}

Transform* ObjectPool::SpawnImpl(const SceneObject* templ, const std::optional<Vec3>& position, const std::optional<Quat>& rotation,
                                 Transform* parent) {
    if (!templ || !Object::Resolve(templ->Id())) throw ArgumentNullError("template");
    if (parent && (!Object::Resolve(parent->Id()) || parent->IsDestroyRequested())) throw ArgumentNullError("parent");
    Prune();
    // Despawn appends to the list, so this finds the instance of the template that has been parked
    // longest.
    auto parked = std::find_if(_parked.begin(), _parked.end(), [&](const Entry& e) { return e.templ == templ->Id(); });
    SceneObject* instance = nullptr;
    if (parked != _parked.end()) {
        instance = parked->instance.Get();
        _parked.erase(parked);
        Transform& t = instance->GetTransform();
        // Placed before activation so that WhenEnabled sees the final placement, as on a first spawn.
        t.SetParent(parent, false);
        const Transform& source = templ->GetTransform();
        t.SetLocalScale(source.LocalScale());
        if (position) {
            // Both Spawn overloads pass position and rotation together or not at all, so testing
            // the position covers both.
            t.SetPosition(*position);
            t.SetRotation(*rotation);
        } else {
            t.SetLocalPosition(source.LocalPosition());
            t.SetLocalRotation(source.LocalRotation());
        }
    } else {
        World& world = World::Current();
        instance = position ? world.Instantiate(templ, *position, *rotation, parent) : world.Instantiate(templ, parent);
    }
    // Recorded before activation, so a WhenEnabled that asks the pool already finds the instance
    // among the spawned ones.
    _spawned.push_back({instance, templ->Id()});
    instance->SetActive(true);
    return &instance->GetTransform();
}

void ObjectPool::Despawn(Transform* instance) {
    if (!instance || !Object::Resolve(instance->Id())) throw ArgumentNullError("instance");
    Prune();
    SceneObject* go = &instance->GetSceneObject();
    auto it = std::find_if(_spawned.begin(), _spawned.end(), [&](const Entry& e) { return e.instance.Get() == go; });
    if (it == _spawned.end())
        throw InvalidOperationError("Cannot despawn " + go->Name() + ": it is not a spawned instance of the pool " + GetSceneObject().Name() + ".");
    // Copied because the erase invalidates the iterator. The entry leaves the list before
    // WhenDisabled runs, so a nested Despawn of the same instance throws instead of parking it
    // twice.
    Entry entry = *it;
    _spawned.erase(it);
    go->SetActive(false);
    // WhenDisabled may have destroyed it; then there is nothing to park.
    if (!Object::Resolve(instance->Id()) || go->IsDestroyRequested()) return;
    instance->SetParent(&GetTransform(), false);
    _parked.push_back(entry);
}

void ObjectPool::DespawnAll() {
    Prune();
    // Works on a copy, since Despawn erases from _spawned and callbacks may change it further.
    // Instances spawned meanwhile are not in the copy and stay.
    std::vector<Handle<Transform>> all;
    for (auto& e : _spawned) all.emplace_back(&e.instance->GetTransform());
    // An earlier callback may have destroyed or despawned this one, and Despawn would throw for
    // it.
    for (auto& h : all)
        if (h && IsSpawned(h.Get())) Despawn(h.Get());
}

std::vector<Transform*> ObjectPool::SpawnedInstances() const {
    Prune();
    std::vector<Transform*> out;
    for (auto& e : _spawned) out.push_back(&e.instance->GetTransform());
    return out;
}

bool ObjectPool::IsSpawned(const Transform* instance) const {
    if (!instance || !Object::Resolve(instance->Id())) return false;
    Prune();
    const SceneObject* go = &instance->GetSceneObject();
    return std::any_of(_spawned.begin(), _spawned.end(), [&](const Entry& e) { return e.instance.Get() == go; });
}

std::size_t ObjectPool::DespawnedCount() const {
    Prune();
    return _parked.size();
}

void ObjectPool::WhenDestroyed() {
    // Parked instances are children and go with the pool; spawned ones live on as ordinary objects.
    _spawned.clear();
    _parked.clear();
}

}  // namespace Engine
