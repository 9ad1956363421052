#pragma once
// Collision shapes of a scene object. A collider on an object (or below it) with an enabled
// RigidBody moves with that body; a collider without one is static (ground, walls). A trigger
// collider never pushes anything; it reports contacts through TriggerEvents instead.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace Engine {

class RigidBody;

/// The shape of one collider in its object's local space, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 size = Vec3::One();  ///< Box: full edge lengths
    float radius = 0.5f;      ///< Sphere, Capsule
    float height = 2.0f;      ///< Capsule: total height along local Y, caps included
};

class Collider : public Behaviour {
    ENGINE_REFLECTED(Collider)
public:
    /// Offset of the shape from the object's origin, in local units.
    const Vec3& Center() const { return _center; }
    void SetCenter(const Vec3& center);
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    /// The enabled RigidBody this collider moves with, or nullptr when it is static.
    RigidBody* AttachedRigidBody() const;
    virtual ColliderShape Shape() const = 0;

protected:
    void WhenEnabled() override;
    void WhenDisabled() override;
    /// Asks the physics world to rebuild the body this collider belongs to before the next step.
    void ShapeChanged();

    Vec3 _center;
    bool _isTrigger = false;
};

}  // namespace Engine
