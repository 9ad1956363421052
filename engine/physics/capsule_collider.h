#pragma once
// A capsule standing along the object's local Y axis.

#include "engine/physics/collider.h"

namespace Engine {

class CapsuleCollider : public Collider {
    ENGINE_REFLECTED(CapsuleCollider)
public:
    /// Local units; must be positive.
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// Total height including both caps, local units; never less than twice the radius in effect.
    float Height() const { return _height; }
    void SetHeight(float height);
    ColliderShape Shape() const override { return {ColliderShape::Kind::Capsule, Vec3::One(), _radius, _height}; }

private:
    float _radius = 0.5f;
    float _height = 2.0f;
};

}  // namespace Engine
