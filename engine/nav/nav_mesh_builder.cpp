// Recast's pipeline from triangles to a Detour mesh. Obstacles are rasterized with the null area, so
// the floor under and around them (eroded by the agent radius) is not walkable. Restricted volumes
// paint the eroded floor inside their footprint with an area of their own, which becomes polygons
// of their own flagged kRestrictedFlag.
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/nav/internal/detour_mesh.h"

namespace Engine::NavDetail {
namespace {

// One deleter with an overload per Recast type, so that an early return from BuildDetourMesh frees
// whatever was allocated up to then.
struct Freer {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using Owned = std::unique_ptr<T, Freer>;

constexpr unsigned char kRestrictedArea = 1;  // any id but the null and the walkable one

// A volume's footprint: the convex hull of its corners seen from above (x, ymin, z triples, in
// order), with the height range it covers.
struct Footprint {
    std::vector<float> verts;
    float ymin = 0, ymax = 0;
};

Footprint FootprintOf(const std::vector<float>& corners) {
    struct P { float x, z; };
    std::vector<P> pts;
    Footprint f;
    f.ymin = f.ymax = corners.empty() ? 0 : corners[1];
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        pts.push_back({corners[i], corners[i + 2]});
        f.ymin = std::min(f.ymin, corners[i + 1]);
        f.ymax = std::max(f.ymax, corners[i + 1]);
    }
    // Without a triangle there is no hull; the empty result fails the caller's size test, so the
    // volume paints nothing.
    if (pts.size() < 3) return {};
    std::sort(pts.begin(), pts.end(), [](const P& a, const P& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    // Positive when o, a, b turn from x toward z: (0,0), (1,0), (1,1) gives 1 * 1 - 0 * 1 = 1.
    // Zero means collinear or coinciding; the hull loops pop those, so the upper and lower corners
    // of an upright box collapse into one point.
    auto cross = [](const P& o, const P& a, const P& b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
    // Monotone chain: lower then upper hull, collinear points dropped.
    std::vector<P> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // Walks back from the second-last point, as the last already ends the lower chain. `lower`
    // stops the pops from eating into that chain.
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The way back ends on the starting point, so the last entry repeats the first: a square
    // leaves k = 5 and keeps 4. Corners all on one line keep 2, too few for the caller.
    hull.resize(k > 1 ? k - 1 : k);
    for (const P& p : hull) f.verts.insert(f.verts.end(), {p.x, f.ymin, p.z});
    return f;
}

}  // namespace

// The caller owns the returned mesh. On failure it gets nullptr with `error` set and `polygons` 0;
// BuildFrom throws on that before releasing the old mesh, which therefore survives.
dtNavMesh* BuildDetourMesh(const NavGeometry& g, const NavBuildSettings& s, int& polygons, std::string& error) {
    polygons = 0;
    const int nv = static_cast<int>(g.verts.size() / 3);
    const int nWalk = static_cast<int>(g.walkable.size() / 3);
    const int nObst = static_cast<int>(g.obstacles.size() / 3);
    if (nWalk == 0) {
        error = "no walkable NavMeshSource";
        return nullptr;
    }
    rcConfig c{};
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.maxSlope;
    // Clearance and radius round up and climb rounds down, so the voxel grid is never more lenient
    // than the settings. The defaults give 2.0 / 0.1 = 20, 0.4 / 0.1 = 4 and 0.4 / 0.2 = 2 voxels.
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(s.agentClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
    c.maxEdgeLen = static_cast<int>(12 / c.cs);
    c.maxSimplificationError = 1.3f;
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = 6;
    c.detailSampleDist = c.cs * 6;
    c.detailSampleMaxError = c.ch;
    rcCalcBounds(g.verts.data(), nv, c.bmin, c.bmax);
    c.bmin[1] -= c.ch;  // room for floors lying exactly on the lower bound
    rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);

    rcContext ctx(false);
    Owned<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) {
        error = "could not allocate the heightfield";
        return nullptr;
    }
    // Recast marks only triangles whose upward normal passes the slope limit. The rest, such as
    // steep faces and undersides, keep 0, the null area, and are still rasterized as solid.
    std::vector<unsigned char> areas(nWalk, 0);
    rcMarkWalkableTriangles(&ctx, c.walkableSlopeAngle, g.verts.data(), nv, g.walkable.data(), nWalk, areas.data());
    bool ok = rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.walkable.data(), areas.data(), nWalk, *hf, c.walkableClimb);
    if (ok && nObst > 0) {
        std::vector<unsigned char> none(nObst, RC_NULL_AREA);
        ok = rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.obstacles.data(), none.data(), nObst, *hf, c.walkableClimb);
    }
    if (!ok) {
        error = "rasterization failed";
        return nullptr;
    }
    // This pass goes first: it makes low steps walkable again and would undo what the ledge filter
    // clears.
    rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *hf);

    Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    Owned<rcContourSet> cset(rcAllocContourSet());
    Owned<rcPolyMesh> pm(rcAllocPolyMesh());
    Owned<rcPolyMeshDetail> dm(rcAllocPolyMeshDetail());
    if (!chf || !cset || !pm || !dm || !rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *hf, *chf) ||
        !rcErodeWalkableArea(&ctx, c.walkableRadius, *chf)) {
        error = "Recast could not build the mesh";
        return nullptr;
    }
    // Painting touches only floor still walkable after the erosion, so a volume reaching over a
    // wall opens nothing there. Overlapping volumes write the same id, so their order does not
    // matter.
    for (const std::vector<float>& corners : g.restricted) {
        const Footprint f = FootprintOf(corners);
        // Floor lying within a step of the volume's height range counts as inside (a plane has none).
        if (f.verts.size() >= 9)
            rcMarkConvexPolyArea(&ctx, f.verts.data(), static_cast<int>(f.verts.size() / 3), f.ymin - s.agentClimb, f.ymax + s.agentClimb,
                                 kRestrictedArea, *chf);
    }
    // Each stage reads the results of those before. Regions never span two area ids, which is why
    // the painting comes first: the footprint's outline then becomes polygon edges.
    if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, 0, c.minRegionArea, c.mergeRegionArea) ||
        !rcBuildContours(&ctx, *chf, c.maxSimplificationError, c.maxEdgeLen, *cset) ||
        !rcBuildPolyMesh(&ctx, *cset, c.maxVertsPerPoly, *pm) ||
        !rcBuildPolyMeshDetail(&ctx, *pm, *chf, c.detailSampleDist, c.detailSampleMaxError, *dm)) {
        error = "Recast could not build the mesh";
        return nullptr;
    }
    // The stages succeed on an empty result too, for instance when the erosion, 2 cells from each
    // side by default, has used up a floor 3 cells wide.
    if (pm->npolys == 0) {
        error = "the walkable surface is smaller than an agent";
        return nullptr;
    }
    // Recast leaves the flags at 0, which Detour's default filter rejects.
    for (int i = 0; i < pm->npolys; ++i)
        pm->flags[i] = pm->areas[i] == RC_WALKABLE_AREA ? kOpenFlag : pm->areas[i] == kRestrictedArea ? kRestrictedFlag : 0;

    // The pointers refer into pm and dm; dtCreateNavMeshData packs copies into one buffer, so both
    // can be freed on return.
    dtNavMeshCreateParams p{};
    p.verts = pm->verts;
    p.vertCount = pm->nverts;
    p.polys = pm->polys;
    p.polyFlags = pm->flags;
    p.polyAreas = pm->areas;
    p.polyCount = pm->npolys;
    p.nvp = pm->nvp;
    p.detailMeshes = dm->meshes;
    p.detailVerts = dm->verts;
    p.detailVertsCount = dm->nverts;
    p.detailTris = dm->tris;
    p.detailTriCount = dm->ntris;
    // Detour wants these in world units, not the voxel counts in `c`.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    rcVcopy(p.bmin, pm->bmin);
    rcVcopy(p.bmax, pm->bmax);
    p.cs = c.cs;
    p.ch = c.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        error = "Detour could not create the mesh data (too many vertices for one tile?)";
        return nullptr;
    }
    dtNavMesh* nav = dtAllocNavMesh();
    if (!nav || dtStatusFailed(nav->init(data, size, DT_TILE_FREE_DATA))) {
        // A mesh that failed to initialise has not taken over the data, so it is freed here; on
        // success DT_TILE_FREE_DATA makes the mesh free it.
        dtFree(data);
        dtFreeNavMesh(nav);
        error = "Detour could not initialise the mesh";
        return nullptr;
    }
    polygons = pm->npolys;
    return nav;
}

}  // namespace Engine::NavDetail
