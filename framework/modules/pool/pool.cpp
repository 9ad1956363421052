/*
 * Gives static access to the pool manager by looking it up on each call and passing the arguments
 * on unchanged. The overloads mirror those of MPool, so a signature changed there has to be
 * changed here too. Only a missing manager is handled here; exceptions thrown by MPool, such as
 * for a null template transform or an unassigned pool, reach the caller.
 */
#include "framework/modules/pool/pool.h"

#include "engine/core/log.h"

namespace Trevalo::Modules::Pool {

using Engine::Quat;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vec3;
using Trevalo::Core::ManagersCore::Managers;

MPool* Pool::GetManager() {
    // Nothing is cached, so a manager registered later is found by the next call.
    MPool* manager = Managers::Resolve<MPool>();
    if (!manager) Engine::Log::Error("[Pool]: Action failed. MPool is not initialized.");
    return manager;
}

Transform* Pool::Spawn(Transform* templ) {
    MPool* m = GetManager();
    // Callers must be ready for null, which here means that no manager was found.
    return m ? m->Spawn(templ) : nullptr;
}
Transform* Pool::Spawn(Transform* templ, Transform* parent) {
    MPool* m = GetManager();
    return m ? m->Spawn(templ, parent) : nullptr;
}
Transform* Pool::Spawn(Transform* templ, const Vec3& position, const Quat& rotation) {
    MPool* m = GetManager();
    return m ? m->Spawn(templ, position, rotation) : nullptr;
}
Transform* Pool::Spawn(Transform* templ, const Vec3& position, const Quat& rotation, Transform* parent) {
    MPool* m = GetManager();
    return m ? m->Spawn(templ, position, rotation, parent) : nullptr;
}
// The parent comes before the position in this overload, and that order alone marks the position
// and rotation as local.
Transform* Pool::Spawn(Transform* templ, Transform* parent, const Vec3& localPosition, const Quat& localRotation) {
    MPool* m = GetManager();
    return m ? m->Spawn(templ, parent, localPosition, localRotation) : nullptr;
}
Transform* Pool::Spawn(SceneObject* templ) {
    MPool* m = GetManager();
    return m ? m->Spawn(templ) : nullptr;
}
Transform* Pool::Spawn(SceneObject* templ, const Vec3& position, const Quat& rotation) {
    MPool* m = GetManager();
    return m ? m->Spawn(templ, position, rotation) : nullptr;
}
Transform* Pool::Spawn(SceneObject* templ, const Vec3& position, const Quat& rotation, Transform* parent) {
    MPool* m = GetManager();
    return m ? m->Spawn(templ, position, rotation, parent) : nullptr;
}
Transform* Pool::Spawn(SceneObject* templ, Transform* parent, const Vec3& localPosition, const Quat& localRotation) {
    MPool* m = GetManager();
    return m ? m->Spawn(templ, parent, localPosition, localRotation) : nullptr;
}

void Pool::Despawn(SceneObject* instance) {
    // Arguments are checked inside MPool, so without a manager even a null instance only logs the
    // error.
    if (MPool* m = GetManager()) m->Despawn(instance);
}
void Pool::Despawn(Engine::Component* instance) {
    if (MPool* m = GetManager()) m->Despawn(instance);
}
void Pool::DespawnAll() {
    if (MPool* m = GetManager()) m->DespawnAll();
}

}  // namespace Trevalo::Modules::Pool
