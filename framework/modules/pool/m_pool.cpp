/*
 * Forwards spawning and despawning to one engine object pool, which has to be assigned before
 * initialisation. Calls reach the pool through a check that throws when it is gone, and templates
 * given as transforms are first turned into their scene objects. Instances are moved under the
 * pool's own transform before they are despawned, so they do not stay attached to a parent in the
 * scene.
 */
#include "framework/modules/pool/m_pool.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace Trevalo::Modules::Pool {

ENGINE_REFLECT(MPool, "Trevalo.Modules.Pool.MPool") { r.Field("_pool", &MPool::_pool); }

using Engine::Quat;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vec3;

// Without a pool the manager withdraws its registration instead of throwing.
Engine::Task<> MPool::ManagerInitialization() {
    if (!_pool) {
        LogError("The pool component (_pool) is not assigned.");
        LogError("Initialization failed!");
        AbortRegistration();
    }
    co_return;
}

// Checked on every operation and not just at initialisation, since the pool can be destroyed
// later.
Engine::ObjectPool& MPool::Checked() const {
    if (!_pool) throw Engine::NullReferenceError("MPool has no pool component (_pool is not assigned or was destroyed).");
    return *_pool;
}

namespace {
SceneObject* ObjectOf(Transform* templ) {
    if (!templ) throw Engine::ArgumentNullError("template");
    return &templ->GetSceneObject();
}
}  // namespace

Transform* MPool::Spawn(Transform* templ) { return Checked().Spawn(ObjectOf(templ)); }
Transform* MPool::Spawn(Transform* templ, Transform* parent) { return Checked().Spawn(ObjectOf(templ), parent); }
Transform* MPool::Spawn(Transform* templ, const Vec3& position, const Quat& rotation) { return Checked().Spawn(ObjectOf(templ), position, rotation); }
Transform* MPool::Spawn(Transform* templ, const Vec3& position, const Quat& rotation, Transform* parent) {
    return Checked().Spawn(ObjectOf(templ), position, rotation, parent);
}
// Goes through the scene-object overload below, so the parenting steps exist once.
Transform* MPool::Spawn(Transform* templ, Transform* parent, const Vec3& localPosition, const Quat& localRotation) {
    return Spawn(ObjectOf(templ), parent, localPosition, localRotation);
}

Transform* MPool::Spawn(SceneObject* templ) { return Checked().Spawn(templ); }
Transform* MPool::Spawn(SceneObject* templ, const Vec3& position, const Quat& rotation) { return Checked().Spawn(templ, position, rotation); }
Transform* MPool::Spawn(SceneObject* templ, const Vec3& position, const Quat& rotation, Transform* parent) {
    return Checked().Spawn(templ, position, rotation, parent);
}
Transform* MPool::Spawn(SceneObject* templ, Transform* parent, const Vec3& localPosition, const Quat& localRotation) {
    // The parent has to be set before the local position and rotation, which are relative to it.
    Transform* instance = Checked().Spawn(templ);
    instance->SetParent(parent);
    instance->SetLocalPosition(localPosition);
    instance->SetLocalRotation(localRotation);
    return instance;
}

void MPool::Despawn(SceneObject* instance) {
    if (!instance) throw Engine::ArgumentNullError("instance");
    // A Transform pointer selects the component overload, which does the actual work.
    Despawn(&instance->GetTransform());
}

void MPool::Despawn(Engine::Component* instance) {
    // A component whose id no longer resolves is rejected just like a null one.
    if (!instance || !Engine::Object::Resolve(instance->Id())) throw Engine::ArgumentNullError("instance");
    // Fetched before the instance is touched, so a missing pool throws with the hierarchy
    // unchanged.
    Engine::ObjectPool& pool = Checked();
    Transform& t = instance->GetTransform();
    t.SetParent(&pool.GetTransform());
    pool.Despawn(&t);
}

void MPool::DespawnAll() {
    Engine::ObjectPool& pool = Checked();
    // Must run before the despawn, while the pool still lists these instances as spawned.
    for (Transform* t : pool.SpawnedInstances()) t->SetParent(&pool.GetTransform());
    pool.DespawnAll();
}

}  // namespace Trevalo::Modules::Pool
