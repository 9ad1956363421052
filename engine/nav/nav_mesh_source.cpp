/*
 * Turns a box or plane component into world-space triangles for the mesh build. AppendTriangles
 * sends local corners through the object's transform, appends them to the caller's vertex list and
 * adds index triples to the list the caller chose. Winding is settled after the transform, because
 * the builder's slope test depends on each normal's direction.
 */
#include "engine/nav/nav_mesh_source.h"

#include "engine/core/scene_object.h"

namespace Engine {

ENGINE_ENUM(NavShape) {
    ReflectEnum<NavShape>({{"Box", NavShape::Box}, {"Plane", NavShape::Plane}}, "Engine.NavShape");
}
ENGINE_ENUM(NavArea) {
    ReflectEnum<NavArea>({{"Walkable", NavArea::Walkable}, {"Obstacle", NavArea::Obstacle}, {"Restricted", NavArea::Restricted}},
                         "Engine.NavArea");
}

ENGINE_REFLECT(NavMeshSource, "Engine.NavMeshSource") {
    r.Field("_shape", &NavMeshSource::_shape)
        .Field("_area", &NavMeshSource::_area)
        .Field("_size", &NavMeshSource::_size)
        .Field("_center", &NavMeshSource::_center);
}

void NavMeshSource::SetSize(const Vec3& size) {
    // Written as a negated test so that NaN edges are rejected too. The shape is the current one,
    // so a flat size needs the plane shape set first.
    if (!(size.x > 0 && size.z > 0 && (size.y > 0 || _shape == NavShape::Plane)))
        throw ArgumentOutOfRangeError("size", "edges must be positive (a plane's height may be 0)");
    _size = size;
}

void NavMeshSource::AppendTriangles(std::vector<float>& verts, std::vector<int>& tris) const {
    const Mat4 m = GetTransform().LocalToWorld();
    const Vec3 h = _size * 0.5f;
    // Sources share one vertex list, so indices start after what is there: a second box begins at
    // 8.
    const int base = static_cast<int>(verts.size() / 3);
    auto corner = [&](float sx, float sy, float sz) {
        const Vec3 p = m.MultiplyPoint(_center + Vec3{sx * h.x, sy * h.y, sz * h.z});
        verts.insert(verts.end(), {p.x, p.y, p.z});
    };
    const Vec3 mid = m.MultiplyPoint(_center);
    auto vert = [&](int i) { return Vec3{verts[3 * i], verts[3 * i + 1], verts[3 * i + 2]}; };
    // Orients each triangle so that its normal leaves the shape (up for a plane).
    auto tri = [&](int a, int b, int c, const Vec3& outward) {
        // A mirroring scale flips the winding; comparing the transformed normal with `outward`
        // corrects that.
        const Vec3 n = Vec3::Cross(vert(b) - vert(a), vert(c) - vert(a));
        if (Vec3::Dot(n, outward) < 0) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    };
    if (_shape == NavShape::Plane) {
        corner(-1, 0, -1), corner(1, 0, -1), corner(1, 0, 1), corner(-1, 0, 1);
        const Vec3 up = m.MultiplyVector(Vec3::Up());
        tri(base, base + 1, base + 2, up);
        tri(base, base + 2, base + 3, up);
        return;
    }
    // Bits 0, 1 and 2 of i pick the sides in x, y and z: i = 5 gives (+1, -1, +1).
    for (int i = 0; i < 8; ++i) corner(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
    // Faces as corner-bit axes: for axis a and side s, the four corners with that bit equal to s.
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            // For axis 0, side 1 and base 0, q is 1, 3, 5, 7, split below into 1, 3, 7 and 1, 7,
            // 5.
            int q[4], n = 0;
            for (int i = 0; i < 8 && n < 4; ++i)
                if (((i >> axis) & 1) == side) q[n++] = base + i;
            // q holds the face's corners in bit order: 0,1,3,2 goes round the square.
            Vec3 c = (vert(q[0]) + vert(q[1]) + vert(q[2]) + vert(q[3])) * 0.25f;
            tri(q[0], q[1], q[3], c - mid);
            tri(q[0], q[3], q[2], c - mid);
        }
}

}  // namespace Engine
