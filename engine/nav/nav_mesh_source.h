#pragma once
// Marks level geometry for the navigation mesh: a box or a flat plane that is walkable floor, an
// obstacle that carves a hole in the floor around it, or a restricted volume whose floor stays
// walkable but is kept clear by the agents that avoid restricted ground. Only read when the mesh is
// built.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace Engine {

enum class NavShape { Box, Plane };
ENGINE_REFLECTED_ENUM(NavShape)
/// Restricted: the walkable floor inside the shape's footprint (seen from above, within its height)
/// is left out of the paths of agents with NavAgent::AvoidsRestricted(), and open to every other:
/// something solid that vehicles must drive around but that a walker may still be sent right up to.
/// It adds no floor and carves none; size it with the clearance the avoiding agents need.
enum class NavArea { Walkable, Obstacle, Restricted };
ENGINE_REFLECTED_ENUM(NavArea)

class NavMeshSource : public Behaviour {
    ENGINE_REFLECTED(NavMeshSource)
public:
    NavShape Shape() const { return _shape; }
    void SetShape(NavShape shape) { _shape = shape; }
    NavArea Area() const { return _area; }
    void SetArea(NavArea area) { _area = area; }
    /// Local units: a box's full edge lengths; a plane uses x and z (it faces local +Y).
    const Vec3& Size() const { return _size; }
    void SetSize(const Vec3& size);
    /// Offset from the object's origin, local units.
    const Vec3& Center() const { return _center; }
    void SetCenter(const Vec3& center) { _center = center; }

    /// Appends the shape's triangles in world space (outward faces counter-clockwise seen from +Y
    /// as Recast expects) to `verts` (x, y, z triples) and `tris` (index triples).
    void AppendTriangles(std::vector<float>& verts, std::vector<int>& tris) const;

private:
    NavShape _shape = NavShape::Box;
    NavArea _area = NavArea::Walkable;
    Vec3 _size = Vec3::One();
    Vec3 _center;
};

}  // namespace Engine
