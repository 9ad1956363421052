/*
 * Generates the primitive meshes in code and offers two helpers that work on mesh data. The shape
 * functions feed vertices and triangles to a Builder, the round ones by way of Revolve, and
 * Builder::Finish then settles the winding and the bounds. PrimitiveMesh builds a shape the first
 * time a type and detail are asked for and hands out the cached copy afterwards. HasFaceNormals
 * and WeldPositions only read the mesh they are given.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "engine/core/errors.h"
#include "engine/core/reflection.h"

namespace Engine {
namespace {

// Collects one mesh. Finish moves the data out, so a builder serves for a single shape.
class Builder {
public:
    std::uint32_t Vertex(Vec3 p, Vec3 n) {
        _m.vertices.push_back({p, n.Normalized()});
        return static_cast<std::uint32_t>(_m.vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { _m.indices.insert(_m.indices.end(), {a, b, c}); }
    void QuadFace(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Generators below think in rings and caps; instead of getting each winding right by hand,
    // every triangle is turned so that it faces along its vertices' normals.
    MeshData Finish() {
        auto& v = _m.vertices;
        for (std::size_t i = 0; i + 2 < _m.indices.size(); i += 3) {
            auto& a = v[_m.indices[i]];
            auto& b = v[_m.indices[i + 1]];
            auto& c = v[_m.indices[i + 2]];
            // The cross product points to the side from which a, b, c run anticlockwise in
            // right-handed axes. For (0,0,0), (1,0,0), (0,1,0) it is (0,0,1); with normals of
            // (0,0,-1) the dot product is -3, so the last two indices are swapped. Normals must
            // therefore point outwards, as they alone decide the winding.
            Vec3 face = Vec3::Cross(b.position - a.position, c.position - a.position);
            if (Vec3::Dot(face, a.normal + b.normal + c.normal) < 0) std::swap(_m.indices[i + 1], _m.indices[i + 2]);
        }
        // The box starts inside out so that the first vertex replaces both corners.
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (auto& p : v) {
            lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y), std::min(lo.z, p.position.z)};
            hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y), std::max(hi.z, p.position.z)};
        }
        _m.boundsMin = lo;
        _m.boundsMax = hi;
        // The move is spelled out because a member, unlike a local, would be copied on return.
        return std::move(_m);
    }

private:
    MeshData _m;
};

// Each face gets its own four vertices, 24 in all, because a corner shared by three faces could
// not carry three flat normals.
MeshData Cube() {
    Builder b;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // Two axes spanning the face.
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        Vec3 w = Vec3::Cross(n, u);
        Vec3 c = n * 0.5f;
        auto p0 = b.Vertex(c - u * 0.5f - w * 0.5f, n);
        auto p1 = b.Vertex(c + u * 0.5f - w * 0.5f, n);
        auto p2 = b.Vertex(c + u * 0.5f + w * 0.5f, n);
        auto p3 = b.Vertex(c - u * 0.5f + w * 0.5f, n);
        b.QuadFace(p0, p1, p2, p3);
    }
    return b.Finish();
}

// A surface of revolution around Y: `profile` gives (radius, y) points from bottom to top and
// `normals` their (radial, y) normal components; caps close a bottom or top with radius > 0.
MeshData Revolve(const std::vector<Vec2>& profile, const std::vector<Vec2>& normals, int segments, bool bottomCap, bool topCap) {
    Builder b;
    const int rings = static_cast<int>(profile.size());
    std::vector<std::uint32_t> idx;
    // Each ring holds segments + 1 vertices: the last repeats the angle of the first, so the quads
    // close the circle without wrapping the index.
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * s / segments;
            Vec3 dir{std::sin(a), 0, std::cos(a)};
            Vec3 p = dir * profile[r].x + Vec3{0, profile[r].y, 0};
            Vec3 n = dir * normals[r].x + Vec3{0, normals[r].y, 0};
            idx.push_back(b.Vertex(p, n));
        }
    // With 32 segments a ring takes 33 entries, so at(1, 0) is idx[33].
    auto at = [&](int r, int s) { return idx[r * (segments + 1) + s]; };
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Degenerate triangles at poles (radius 0) are skipped.
            if (profile[r].x > 1e-6f) b.Triangle(at(r, s), at(r + 1, s), at(r, s + 1));
            // This half of the quad has its edge on the upper ring and the other half on the
            // lower, so each is dropped when its own ring is a pole.
            if (profile[r + 1].x > 1e-6f) b.Triangle(at(r, s + 1), at(r + 1, s), at(r + 1, s + 1));
        }
    // The rim is made afresh instead of reusing the side's ring, whose normals point outwards;
    // sharing would lose the hard edge. Both caps list their triangles in the same order and leave
    // it to Finish to turn the one that faces the wrong way.
    auto cap = [&](const Vec2& ring, float ny) {
        auto centre = b.Vertex({0, ring.y, 0}, {0, ny, 0});
        std::vector<std::uint32_t> rim;
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * s / segments;
            rim.push_back(b.Vertex({std::sin(a) * ring.x, ring.y, std::cos(a) * ring.x}, {0, ny, 0}));
        }
        for (int s = 0; s < segments; ++s) b.Triangle(centre, rim[s], rim[s + 1]);
    };
    if (bottomCap) cap(profile.front(), -1);
    if (topCap) cap(profile.back(), 1);
    return b.Finish();
}

MeshData Sphere(int segments, int stacks) {
    std::vector<Vec2> profile, normals;
    for (int i = 0; i <= stacks; ++i) {
        float phi = -kPi / 2 + kPi * i / stacks;
        profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi)});
        normals.push_back({std::cos(phi), std::sin(phi)});
    }
    // Rounding can leave the cosine slightly off 0 at the poles. An exact 0 puts a whole pole ring
    // on one point, which WeldPositions can then merge.
    profile.front().x = profile.back().x = 0;
    return Revolve(profile, normals, segments, false, false);
}

MeshData Capsule(int segments, int stacksPerCap) {
    // Radius 0.5, two hemispheres joined by a cylinder of height 1.
    std::vector<Vec2> profile, normals;
    for (int i = 0; i <= stacksPerCap; ++i) {
        float phi = -kPi / 2 + (kPi / 2) * i / stacksPerCap;
        profile.push_back({0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi)});
        normals.push_back({std::cos(phi), std::sin(phi)});
    }
    // The equator comes twice, ending the lower half at y = -0.5 and starting the upper at y =
    // 0.5, both with radius 0.5. The strip Revolve lays between those two rings is the cylinder,
    // and the whole capsule spans y = -1 to 1.
    for (int i = 0; i <= stacksPerCap; ++i) {
        float phi = (kPi / 2) * i / stacksPerCap;
        profile.push_back({0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
        normals.push_back({std::cos(phi), std::sin(phi)});
    }
    profile.front().x = profile.back().x = 0;
    return Revolve(profile, normals, segments, false, false);
}

// Radius 0.5 and height 2, from y = -1 to 1.
MeshData Cylinder(int segments) {
    return Revolve({{0.5f, -1}, {0.5f, 1}}, {{1, 0}, {1, 0}}, segments, true, true);
}

MeshData Cone(int segments) {
    // Slant normal of a cone with radius 0.5 and height 1: (h, r) normalised.
    Vec2 n = Vec2{1.0f, 0.5f}.Normalized();
    // The side runs along (-0.5, 1), and its dot product with (1, 0.5) is 0, so n is square to it.
    // The tip has radius 0, so it needs no cap.
    return Revolve({{0.5f, -0.5f}, {0, 0.5f}}, {n, n}, segments, true, false);
}

// A 10 x 10 square at y = 0 centred on the origin. The default 10 cells give 11 x 11 = 121
// vertices and 200 triangles.
MeshData Plane(int cells = 10) {
    Builder b;
    std::vector<std::uint32_t> idx;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) idx.push_back(b.Vertex({-5.0f + 10.0f * x / cells, 0, -5.0f + 10.0f * z / cells}, {0, 1, 0}));
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            auto i = [&](int xx, int zz) { return idx[zz * (cells + 1) + xx]; };
            b.QuadFace(i(x, z), i(x, z + 1), i(x + 1, z + 1), i(x + 1, z));
        }
    return b.Finish();
}

MeshData Quad() {
    Builder b;
    Vec3 n{0, 0, -1};
    // C++ leaves the order of these Vertex calls open, so the numbering may vary, but each
    // argument still carries its own corner's index.
    b.QuadFace(b.Vertex({-0.5f, -0.5f, 0}, n), b.Vertex({-0.5f, 0.5f, 0}, n), b.Vertex({0.5f, 0.5f, 0}, n), b.Vertex({0.5f, -0.5f, 0}, n));
    return b.Finish();
}

}  // namespace

// Count is left out because it is a bound, not a shape.
ENGINE_ENUM(PrimitiveType) {
    ReflectEnum<PrimitiveType>({{"Cube", PrimitiveType::Cube},
                                {"Sphere", PrimitiveType::Sphere},
                                {"Cylinder", PrimitiveType::Cylinder},
                                {"Capsule", PrimitiveType::Capsule},
                                {"Plane", PrimitiveType::Plane},
                                {"Cone", PrimitiveType::Cone},
                                {"Quad", PrimitiveType::Quad}},
                               "Engine.PrimitiveType");
}

const MeshData& PrimitiveMesh(PrimitiveType type, MeshDetail detail) {
    constexpr int kTypes = static_cast<int>(PrimitiveType::Count);
    // Entries are never cleared or replaced, so a returned reference stays good until static
    // destruction.
    static std::array<std::unique_ptr<MeshData>, kTypes * static_cast<int>(MeshDetail::Count)> cache;
    const int i = static_cast<int>(type);
    const int d = static_cast<int>(detail);
    if (i < 0 || i >= kTypes) throw ArgumentOutOfRangeError("type", "Not a primitive mesh.");
    if (d < 0 || d >= static_cast<int>(MeshDetail::Count)) throw ArgumentOutOfRangeError("detail", "Not a mesh detail.");
    // Each detail owns a run of kTypes slots. Cube, Plane and Quad ignore the detail, yet still
    // get a separate copy for each one.
    std::unique_ptr<MeshData>& slot = cache[d * kTypes + i];
    if (!slot) {
        // Indexed by detail, so a new MeshDetail needs an entry here. A sphere gets 32 segments
        // and 16 stacks at the first, 6 and 3 at the last.
        constexpr int kSegments[] = {32, 16, 8, 6};
        const int segments = kSegments[d];
        MeshData m;
        switch (type) {
            case PrimitiveType::Cube: m = Cube(); break;
            case PrimitiveType::Sphere: m = Sphere(segments, segments / 2); break;
            case PrimitiveType::Cylinder: m = Cylinder(segments); break;
            // Two stacks a cap at the least: one would make the ends cones.
            case PrimitiveType::Capsule: m = Capsule(segments, std::max(2, segments / 4)); break;
            case PrimitiveType::Plane: m = Plane(); break;
            case PrimitiveType::Cone: m = Cone(segments); break;
            case PrimitiveType::Quad: m = Quad(); break;
            case PrimitiveType::Count: break;
        }
        // Filled only once the mesh is complete, so a throw while building leaves the slot empty
        // for the next call to try again.
        slot = std::make_unique<MeshData>(std::move(m));
    }
    return *slot;
}

// True when every corner's normal matches the flat normal of its triangle, as on a cube. An empty
// mesh, a partial triangle or an index out of range gives false instead of throwing.
bool HasFaceNormals(const MeshData& mesh) {
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) return false;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const MeshVertex* v[3];
        for (int k = 0; k < 3; ++k) {
            if (mesh.indices[i + k] >= mesh.vertices.size()) return false;
            v[k] = &mesh.vertices[mesh.indices[i + k]];
        }
        const Vec3 face = Vec3::Cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
        // A triangle without area has no direction to compare with.
        if (face.SqrLength() <= 0) return false;
        const Vec3 n = face.Normalized();
        // For unit normals the tolerance allows about a quarter of a degree, enough for rounding;
        // a normal facing backwards gives -1 and fails.
        for (const MeshVertex* x : v)
            if (Vec3::Dot(n, x->normal) < 1 - 1e-5f) return false;
    }
    return true;
}

// Merges vertices that differ only in their normals: a cube's 24 vertices become 8 positions while
// its 36 indices keep their order. Positions must compare equal, so near misses stay apart.
PositionMesh WeldPositions(const MeshData& mesh) {
    PositionMesh out;
    std::map<std::tuple<float, float, float>, std::uint32_t> seen;
    std::vector<std::uint32_t> remap(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vec3& p = mesh.vertices[i].position;
        // The next free number is stored only if the position is new; otherwise the entry keeps
        // the number given at its first appearance.
        const auto [it, added] = seen.try_emplace({p.x, p.y, p.z}, static_cast<std::uint32_t>(out.positions.size()));
        if (added) out.positions.push_back(p);
        remap[i] = it->second;
    }
    out.indices.reserve(mesh.indices.size());
    for (std::uint32_t index : mesh.indices) {
        // Checked before the lookup, since remap has one entry per source vertex.
        if (index >= remap.size()) throw ArgumentOutOfRangeError("mesh", "A triangle refers to a vertex the mesh does not have.");
        out.indices.push_back(remap[index]);
    }
    return out;
}

}  // namespace Engine
