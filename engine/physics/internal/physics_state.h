#pragma once
// Private to the physics module: the simulation state shared by its .cpp files. Bullet's types are
// only forward-declared here; their headers stay in the .cpp files.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/math.h"
#include "engine/physics/physics_world.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionWorld;
struct btDispatcherInfo;
class btCollisionShape;
class btConstraintSolver;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btMotionState;
class btRigidBody;

namespace Engine {

class Collider;
class RigidBody;
class SceneObject;

namespace PhysicsDetail {

enum class Motion { Static, Kinematic, Dynamic };

/// Which of the world's lists walks a body: static ones, the simulated moving ones, and detect-only
/// ones (kept out of the simulation, found by triggers' queries).
enum class BodyList : std::uint8_t { Static, Moving, DetectOnly };

/// One simulated object: a static collider object or a rigid body with its colliders.
struct Body {
    Body();
    ~Body();
    // Walked every step with its object: kept in the same packed memory as the objects.
    static void* operator new(std::size_t size) { return ObjectMemory::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { ObjectMemory::Free(p, size); }
    std::uint32_t serial = 0;
    ObjectId owner;
    // The owner itself: a body lives no longer than its object (destroying or deactivating the
    // object disables its colliders, which marks the body for removal before the next step).
    SceneObject* sceneObject = nullptr;
    Handle<RigidBody> rigidBody;                       // null for static bodies
    std::vector<Handle<Collider>> colliders;           // compound child order
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btMotionState> motion;
    std::unique_ptr<btCollisionObject> object;         // a btRigidBody unless static or detect-only
    btCollisionShape* sweepShape = nullptr;            // convex shape swept by fast bodies, or null
    Vec3 sweepLocalPosition;                           // its pose relative to the body
    Quat sweepLocalRotation;
    Motion motionKind = Motion::Static;
    bool trigger = false;
    bool detectOnly = false;                           // in the query world, not the simulation
    int group = 0;
    int mask = 0;
    Vec3 lastPosition;                                 // pose last read from or written to the object
    Quat lastRotation;
    std::uint64_t poseStamp = 0;                       // the transform's world stamp at that read
    Vec3 stepStartPosition;                            // pose before the current step (sweeps)
    Quat stepStartRotation;
    float sweepThreshold = 0;                          // metres of travel in one step that call for a sweep
    BodyList listKind = BodyList::Static;
    std::size_t listIndex = 0;                         // place in that list
    btRigidBody* AsRigid() const;
};

/// A contact between two bodies, at least one of them a trigger.
struct Pair {
    std::uint32_t a = 0, b = 0;  // serials, a < b
    int colliderA = 0, colliderB = 0;
    float when = 1;              // fraction of the step at which it began (sweeps), 1 at the end
};

inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t(a) << 32) | b : (std::uint64_t(b) << 32) | a;
}

/// Finds this step's trigger contacts: the simulation's touching manifolds, the trigger bodies that
/// touch detect-only bodies, and sweeps of the bodies that travelled far (through both worlds).
struct ContactFinder {
    /// The detect-only bodies of `query` that the trigger bodies among `moving` and `statics` touch,
    /// on the poses of the step about to be taken (called right before it, as the simulation finds
    /// its own contacts before it moves anything).
    static void Touching(btCollisionWorld& query, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info,
                         const std::vector<Body*>& moving, const std::vector<Body*>& statics, std::vector<Pair>& out);
    /// Fills `now` with the contacts found after the step: the simulation's, `touching`, and the
    /// sweeps of the bodies in `moving` through the simulation and `query` (null while it is empty).
    static void Collect(btDiscreteDynamicsWorld& world, btCollisionDispatcher& dispatcher, btCollisionWorld* query,
                        const std::vector<Body*>& moving, const std::vector<Pair>& touching,
                        std::unordered_map<std::uint64_t, Pair>& now);
};

}  // namespace PhysicsDetail
}  // namespace Engine
