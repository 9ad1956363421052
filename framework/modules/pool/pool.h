#pragma once
// Spawning and despawning from anywhere without holding the pool manager. Each operation resolves
// MPool (never waits); without it, the operation logs "[Pool]: Action failed. MPool is not
// initialized." and does nothing (Spawn returns null).

#include "framework/modules/pool/m_pool.h"

namespace Trevalo::Modules::Pool {

struct Pool {
    /// The registered MPool, or null after logging the error line.
    static MPool* GetManager();

    static Engine::Transform* Spawn(Engine::Transform* templ);
    static Engine::Transform* Spawn(Engine::Transform* templ, Engine::Transform* parent);
    static Engine::Transform* Spawn(Engine::Transform* templ, const Engine::Vec3& position, const Engine::Quat& rotation);
    static Engine::Transform* Spawn(Engine::Transform* templ, const Engine::Vec3& position, const Engine::Quat& rotation, Engine::Transform* parent);
    static Engine::Transform* Spawn(Engine::Transform* templ, Engine::Transform* parent, const Engine::Vec3& localPosition, const Engine::Quat& localRotation);
    static Engine::Transform* Spawn(Engine::SceneObject* templ);
    static Engine::Transform* Spawn(Engine::SceneObject* templ, const Engine::Vec3& position, const Engine::Quat& rotation);
    static Engine::Transform* Spawn(Engine::SceneObject* templ, const Engine::Vec3& position, const Engine::Quat& rotation, Engine::Transform* parent);
    static Engine::Transform* Spawn(Engine::SceneObject* templ, Engine::Transform* parent, const Engine::Vec3& localPosition, const Engine::Quat& localRotation);

    static void Despawn(Engine::SceneObject* instance);
    static void Despawn(Engine::Component* instance);
    static void DespawnAll();
};

}  // namespace Trevalo::Modules::Pool
