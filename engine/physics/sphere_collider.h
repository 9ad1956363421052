#pragma once
// A sphere; under non-uniform scale the largest axis scales the radius.

#include "engine/physics/collider.h"

namespace Engine {

class SphereCollider : public Collider {
    ENGINE_REFLECTED(SphereCollider)
public:
    /// Local units; must be positive.
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    ColliderShape Shape() const override { return {ColliderShape::Kind::Sphere, Vec3::One(), _radius, 0}; }

private:
    float _radius = 0.5f;
};

}  // namespace Engine
