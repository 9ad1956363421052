#pragma once
// An axis-aligned box in the object's local space.

#include "engine/physics/collider.h"

namespace Engine {

class BoxCollider : public Collider {
    ENGINE_REFLECTED(BoxCollider)
public:
    /// Full edge lengths in local units; every component must be positive.
    const Vec3& Size() const { return _size; }
    void SetSize(const Vec3& size);
    ColliderShape Shape() const override { return {ColliderShape::Kind::Box, _size, 0, 0}; }

private:
    Vec3 _size = Vec3::One();
};

}  // namespace Engine
