/*
 * Checks the geometry of the built-in primitive meshes and the two helpers that analyse a mesh.
 * One parameterised test walks the triangles of a shape and compares bounds, normals and winding
 * with a table of expected values. The remaining tests cover which shapes have face normals, how
 * vertices are welded by position, and which arguments are rejected. Meshes to be altered are
 * copied first, since PrimitiveMesh results are otherwise read by reference.
 */
#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/render/mesh.h"

namespace {

using Engine::PrimitiveType;
using Engine::Vec3;

struct MeshCase {
    PrimitiveType type;
    const char* name;
    Vec3 min, max;
    bool closed;  // every triangle faces away from the centre
};

class PrimitiveMeshTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(PrimitiveMeshTest, HasDocumentedBoundsUnitNormalsAndOutwardClockwiseTriangles) {
    const MeshCase& c = GetParam();
    const Engine::MeshData& m = Engine::PrimitiveMesh(c.type);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Must come before the triangle loop, which uses these indices unchecked; the assertion ends
    // the test at the first bad one.
    for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR((&m.boundsMin.x)[a], (&c.min.x)[a], 1e-4f) << c.name;
        EXPECT_NEAR((&m.boundsMax.x)[a], (&c.max.x)[a], 1e-4f) << c.name;
    }
    for (auto& v : m.vertices) ASSERT_NEAR(v.normal.Length(), 1.0f, 1e-4f);

    // Flat shapes have their centre in their own surface, so the outward test below would give 0
    // for them; that is why the plane and the quad are marked as not closed.
    const Vec3 centre = (m.boundsMin + m.boundsMax) * 0.5f;
    int outward = 0, triangles = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3& a = m.vertices[m.indices[i]].position;
        const Vec3& b = m.vertices[m.indices[i + 1]].position;
        const Vec3& d = m.vertices[m.indices[i + 2]].position;
        // Left-handed clockwise front: the standard cross product points out of the surface.
        Vec3 face = Vec3::Cross(b - a, d - a);
        // Written as a negated comparison so that a NaN length is caught as well as a zero one.
        // Such a triangle has no facing, so the checks after it are skipped.
        if (!(face.Length() > 0)) {
            ADD_FAILURE() << c.name << ": degenerate triangle " << i / 3;
            continue;
        }
        Vec3 mid = (a + b + d) / 3.0f;
        Vec3 normal = m.vertices[m.indices[i]].normal;
        EXPECT_GT(Vec3::Dot(face, normal), 0) << c.name << ": triangle " << i / 3 << " faces against its normal";
        // Holds for convex shapes, where a face turned outward points away from the centre. The
        // normal check above would miss a triangle whose winding and normals were both reversed.
        if (Vec3::Dot(face, mid - centre) > 0) ++outward;
        ++triangles;
    }
    if (c.closed) {
        EXPECT_EQ(outward, triangles) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(All, PrimitiveMeshTest,
                         ::testing::Values(MeshCase{PrimitiveType::Cube, "cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                                           MeshCase{PrimitiveType::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                                           MeshCase{PrimitiveType::Cylinder, "cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                                           MeshCase{PrimitiveType::Capsule, "capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                                           MeshCase{PrimitiveType::Cone, "cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                                           MeshCase{PrimitiveType::Plane, "plane", {-5, 0, -5}, {5, 0, 5}, false},
                                           MeshCase{PrimitiveType::Quad, "quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveMesh, FlatShapesFaceTheirDocumentedSide) {
    for (auto& v : Engine::PrimitiveMesh(PrimitiveType::Plane).vertices) EXPECT_EQ(v.normal, (Vec3{0, 1, 0}));
    for (auto& v : Engine::PrimitiveMesh(PrimitiveType::Quad).vertices) EXPECT_EQ(v.normal, (Vec3{0, 0, -1}));
}

// Only the faceted shapes may be drawn with normals from their faces: a round shape lit that way
// would show its facets.
TEST(PrimitiveMesh, FaceNormalsAreFoundOnTheFacetedShapesOnly) {
    for (int d = 0; d < static_cast<int>(Engine::MeshDetail::Count); ++d)
        for (int t = 0; t < static_cast<int>(PrimitiveType::Count); ++t) {
            const auto type = static_cast<PrimitiveType>(t);
            // Cylinder and cone do not count in spite of their flat ends: their curved sides need
            // smooth normals.
            const bool faceted = type == PrimitiveType::Cube || type == PrimitiveType::Plane || type == PrimitiveType::Quad;
            EXPECT_EQ(Engine::HasFaceNormals(Engine::PrimitiveMesh(type, static_cast<Engine::MeshDetail>(d))), faceted) << t << " at detail " << d;
        }
    // A copy, so the shared quad keeps its normals. Tilting one of its normals by 45 degrees is
    // enough to lose the property.
    Engine::MeshData tilted = Engine::PrimitiveMesh(PrimitiveType::Quad);
    tilted.vertices[0].normal = Vec3{0, 1, -1}.Normalized();
    EXPECT_FALSE(Engine::HasFaceNormals(tilted));
}

TEST(PrimitiveMesh, WeldingKeepsEveryTriangleOverOneVertexPerPosition) {
    for (PrimitiveType type : {PrimitiveType::Cube, PrimitiveType::Plane, PrimitiveType::Sphere}) {
        const Engine::MeshData& m = Engine::PrimitiveMesh(type, Engine::MeshDetail::Rough);
        const Engine::PositionMesh w = Engine::WeldPositions(m);
        ASSERT_EQ(w.indices.size(), m.indices.size());
        for (std::size_t i = 0; i < m.indices.size(); ++i) {
            ASSERT_LT(w.indices[i], w.positions.size());
            EXPECT_EQ(w.positions[w.indices[i]], m.vertices[m.indices[i]].position) << "index " << i;  // same corner, same winding
        }
        // Compares every pair, which costs quadratic time; the rough division keeps the sphere
        // small.
        for (std::size_t a = 0; a < w.positions.size(); ++a)
            for (std::size_t b = a + 1; b < w.positions.size(); ++b) ASSERT_NE(w.positions[a], w.positions[b]);
    }
    // Three faces with different normals meet at each corner of a cube, so a lit mesh needs 3 x 8
    // = 24 vertices; by position alone 8 remain.
    EXPECT_EQ(Engine::WeldPositions(Engine::PrimitiveMesh(PrimitiveType::Cube)).positions.size(), 8u);

    Engine::MeshData broken = Engine::PrimitiveMesh(PrimitiveType::Quad);
    // Index 99 lies beyond the quad's vertices. Welding throws on it, while the face normal query
    // answers false.
    broken.indices.push_back(99);
    EXPECT_THROW(Engine::WeldPositions(broken), Engine::ArgumentOutOfRangeError);
    EXPECT_FALSE(Engine::HasFaceNormals(broken));
}

TEST(PrimitiveMesh, RejectsTheCountSentinel) {
    EXPECT_THROW(Engine::PrimitiveMesh(PrimitiveType::Count), Engine::ArgumentOutOfRangeError);
}

}  // namespace
