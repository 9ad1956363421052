#pragma once
// Procedural primitive meshes. Sizes: cube 1 unit; sphere 1 unit across; cylinder and capsule
// 2 high and 1 across; plane 10 x 10 on XZ facing +Y; cone 1 high with a base 1 across, apex up;
// quad 1 x 1 on XY facing -Z (toward a camera that looks along +Z). All centred on the origin
// except the cone, whose base sits at y = -0.5.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflected.h"

namespace Engine {

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Plane, Cone, Quad, Count };
ENGINE_REFLECTED_ENUM(PrimitiveType)

struct MeshVertex {
    Vec3 position;
    Vec3 normal;  ///< unit length
};

/// Triangles wound clockwise seen from the outside (left-handed front faces).
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    Vec3 boundsMin, boundsMax;
};

/// How finely round primitives are divided: Full 32 segments around, Coarse 16, Rough 8, Tiny 6
/// (with stacks in proportion). Smaller shapes on screen are drawn with fewer: on a CPU rasteriser
/// the vertex work of the frame's round shapes is most of the frame. Flat shapes are the same in all.
enum class MeshDetail { Full, Coarse, Rough, Tiny, Count };

/// The mesh of a primitive, built once and cached; throws ArgumentOutOfRangeError for Count.
const MeshData& PrimitiveMesh(PrimitiveType type, MeshDetail detail = MeshDetail::Full);

/// True when every triangle's three vertices carry that triangle's own outward facing: a shape
/// lit from its faces' planes then looks exactly as one lit from its normals (the cube, the plane,
/// the quad; not the round shapes, whose normals follow the curve).
bool HasFaceNormals(const MeshData& mesh);

/// The same triangles over one vertex per distinct position. A faceted shape needs its vertices
/// repeated per face only to carry the normals; drawn from positions alone, a cube shades 8
/// vertices instead of 24.
struct PositionMesh {
    std::vector<Vec3> positions;
    std::vector<std::uint32_t> indices;
};
PositionMesh WeldPositions(const MeshData& mesh);

}  // namespace Engine
