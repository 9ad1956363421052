#pragma once
// The manager that wraps the scene's object pool. Instances come back under the pool's own transform.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/pool/object_pool.h"
#include "framework/managers/managers.h"

namespace Trevalo::Modules::Pool {

class MPool : public Trevalo::Core::ManagersCore::Manager<MPool> {
    ENGINE_REFLECTED(MPool)
public:
    /// Instance transforms of a template given as a transform (see Engine::ObjectPool::Spawn).
    Engine::Transform* Spawn(Engine::Transform* templ);
    Engine::Transform* Spawn(Engine::Transform* templ, Engine::Transform* parent);
    Engine::Transform* Spawn(Engine::Transform* templ, const Engine::Vec3& position, const Engine::Quat& rotation);
    Engine::Transform* Spawn(Engine::Transform* templ, const Engine::Vec3& position, const Engine::Quat& rotation, Engine::Transform* parent);
    /// Spawned without a parent, then parented, then given the local position and rotation.
    Engine::Transform* Spawn(Engine::Transform* templ, Engine::Transform* parent, const Engine::Vec3& localPosition, const Engine::Quat& localRotation);
    /// The same for a template given as a scene object.
    Engine::Transform* Spawn(Engine::SceneObject* templ);
    Engine::Transform* Spawn(Engine::SceneObject* templ, const Engine::Vec3& position, const Engine::Quat& rotation);
    Engine::Transform* Spawn(Engine::SceneObject* templ, const Engine::Vec3& position, const Engine::Quat& rotation, Engine::Transform* parent);
    Engine::Transform* Spawn(Engine::SceneObject* templ, Engine::Transform* parent, const Engine::Vec3& localPosition, const Engine::Quat& localRotation);

    /// Returns a spawned instance to the pool (a null one throws ArgumentNullError("instance")).
    void Despawn(Engine::SceneObject* instance);
    /// Moves the component's transform under the pool's transform, then despawns it.
    void Despawn(Engine::Component* instance);
    /// Moves every spawned instance under the pool's transform, then despawns them all.
    void DespawnAll();

    /// The pool component this manager forwards to (content sets it).
    Engine::ObjectPool* PoolComponent() const { return _pool.Get(); }
    void SetPoolComponent(Engine::ObjectPool* pool) { _pool = pool; }

protected:
    Engine::Task<> ManagerInitialization() override;

private:
    Engine::ObjectPool& Checked() const;
    Engine::Handle<Engine::ObjectPool> _pool;
};

}  // namespace Trevalo::Modules::Pool
