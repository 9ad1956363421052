#pragma once
// A pool of template instances placed in a scene. Spawning reuses a parked instance of the same
// template (or instantiates a new one) and activates it, so the instance's WhenEnabled runs on every
// spawn and its WhenDisabled on every despawn. Despawned instances wait, inactive, under the pool's
// own transform; they are destroyed with the pool.

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace Engine {

class SceneObject;
class Transform;

class ObjectPool : public Behaviour {
    ENGINE_REFLECTED(ObjectPool)
public:
    /// An instance of `templ` (a template or any scene object), active, under `parent` (null: the
    /// root of the active scene). Without a position and rotation the instance takes the template's
    /// local placement; with them, that world placement. A null or destroyed template throws
    /// ArgumentNullError; a destroyed parent too.
    Transform* Spawn(const SceneObject* templ, Transform* parent = nullptr);
    Transform* Spawn(const SceneObject* templ, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);

    /// Deactivates a spawned instance and parks it under the pool's transform. Null throws
    /// ArgumentNullError; an object this pool did not spawn (or already despawned) throws
    /// InvalidOperationError.
    void Despawn(Transform* instance);
    /// Despawns every currently spawned instance, in spawn order.
    void DespawnAll();

    /// The live spawned instances, in spawn order (instances destroyed by others are dropped).
    std::vector<Transform*> SpawnedInstances() const;
    bool IsSpawned(const Transform* instance) const;
    /// Instances parked in the pool, waiting for reuse.
    std::size_t DespawnedCount() const;

protected:
    void WhenDestroyed() override;

private:
    struct Entry {
        Handle<SceneObject> instance;
        ObjectId templ;
    };
    Transform* SpawnImpl(const SceneObject* templ, const std::optional<Vec3>& position, const std::optional<Quat>& rotation,
                         Transform* parent);
    void Prune() const;

    mutable std::vector<Entry> _spawned;
    mutable std::vector<Entry> _parked;
};

}  // namespace Engine
