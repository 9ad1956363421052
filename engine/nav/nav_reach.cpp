/*
 * Splits a Detour mesh into islands and answers queries limited to one of them. LabelIslands
 * floods along polygon links and writes a table indexed by tile and polygon number; IslandOf reads
 * it, and NearestOnIsland uses it to reject polygons of other islands. The table is a snapshot, so
 * it has to be filled before the queries and again when the mesh's tiles change. KeepClear needs
 * no table: it takes a polygon and a point on it and slides both away from nearby walls.
 */
#include "engine/nav/internal/nav_reach.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <type_traits>

namespace Engine::NavDetail {

// References pass between the two types unconverted; a Detour built with DT_POLYREF64 stops here.
static_assert(std::is_same_v<PolyRef, dtPolyRef>, "the nav module expects Detour's 32-bit polygon references");

namespace {

// Most targets lie on the mesh: a box this wide (half-size, metres) around one finds its polygon at
// less cost than the whole search box.
constexpr float kOnMeshProbe = 0.25f;

// Keeps the nearest point of the polygons a box query hands it, weighed as Detour's own
// nearest-polygon query weighs them.
class Nearest : public dtPolyQuery {
public:
    Nearest(const dtNavMeshQuery& query, const Islands& islands, int island, const float* centre)
        : _query(query), _islands(islands), _island(island) { dtVcopy(_centre, centre); }

    void process(const dtMeshTile* tile, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            // A negative island accepts polygons of every island.
            if (_island >= 0 && IslandOf(*_query.getAttachedNavMesh(), _islands, refs[i]) != _island) continue;
            float closest[3];
            bool over = false;
            _query.closestPointOnPoly(refs[i], _centre, closest, &over);
            float d;
            if (over) {
                // Over a polygon only the height beyond the climb counts: with a climb of 0.5, a
                // centre 1.5 above scores 1, and one 0.4 above scores 0, which OnPolygon reads as
                // a hit.
                const float above = std::fabs(_centre[1] - closest[1]) - tile->header->walkableClimb;
                d = above > 0 ? above * above : 0;
            } else {
                d = dtVdistSqr(_centre, closest);
            }
            // The best score outlives a query, so a second, wider query can only improve on the
            // first; on a tie the earlier polygon stays.
            if (d < _best) {
                _best = d;
                _ref = refs[i];
                dtVcopy(_point, closest);
            }
        }
    }
    dtPolyRef Ref() const { return _ref; }
    const float* Point() const { return _point; }
    /// The centre lies on the best polygon.
    bool OnPolygon() const { return _ref && _best == 0; }

private:
    const dtNavMeshQuery& _query;
    const Islands& _islands;
    int _island;
    float _centre[3];
    float _point[3] = {0, 0, 0};
    float _best = FLT_MAX;
    dtPolyRef _ref = 0;
};

}  // namespace

void LabelIslands(const dtNavMesh& m, unsigned short includeFlags, Islands& out) {
    out.assign(m.getMaxTiles(), {});
    for (int t = 0; t < m.getMaxTiles(); ++t)
        if (const dtMeshTile* tile = m.getTile(t); tile && tile->header) out[t].assign(tile->header->polyCount, -1);
    // Gives the label slot of a polygon that has one of the wanted flags and no label yet,
    // otherwise null. This one test both filters the flood and ends it.
    auto unlabelled = [&](dtPolyRef ref, const dtPoly& poly) {
        unsigned int salt, t, p;
        m.decodePolyId(ref, salt, t, p);
        return (poly.flags & includeFlags) && t < out.size() && p < out[t].size() && out[t][p] < 0 ? &out[t][p] : nullptr;
    };
    int next = 0;
    std::vector<dtPolyRef> open;
    for (int t = 0; t < m.getMaxTiles(); ++t) {
        const dtMeshTile* tile = m.getTile(t);
        for (int p = 0; tile && tile->header && p < tile->header->polyCount; ++p) {
            const dtPolyRef seed = m.getPolyRefBase(tile) | static_cast<dtPolyRef>(p);
            int* label = unlabelled(seed, tile->polys[p]);
            if (!label) continue;
            *label = next;
            // Labelled before it is pushed, so a polygon enters the stack once however many
            // neighbours link to it.
            open.push_back(seed);
            while (!open.empty()) {
                const dtMeshTile* at = nullptr;
                const dtPoly* poly = nullptr;
                m.getTileAndPolyByRefUnsafe(open.back(), &at, &poly);
                open.pop_back();
                for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = at->links[k].next) {
                    const dtPolyRef ref = at->links[k].ref;
                    const dtMeshTile* nt = nullptr;
                    const dtPoly* np = nullptr;
                    m.getTileAndPolyByRefUnsafe(ref, &nt, &np);
                    if (int* l = unlabelled(ref, *np)) {
                        *l = next;
                        open.push_back(ref);
                    }
                }
            }
            ++next;
        }
    }
}

// Gives -1 for a null reference, one outside the table, or a polygon the flags left unlabelled.
int IslandOf(const dtNavMesh& mesh, const Islands& islands, PolyRef ref) {
    if (!ref) return -1;
    unsigned int salt, t, p;
    mesh.decodePolyId(ref, salt, t, p);
    return t < islands.size() && p < islands[t].size() ? islands[t][p] : -1;
}

bool NearestOnIsland(const dtNavMeshQuery& query, const dtQueryFilter* filter, const Islands& islands, int island, const float* centre,
                     const float* halfExtents, PolyRef& ref, float* point) {
    Nearest nearest(query, islands, island, centre);
    // The probe narrows x and z only and never exceeds the caller's box: half-sizes of 2, 4, 2
    // become 0.25, 4, 0.25.
    const float probe[3] = {std::min(halfExtents[0], kOnMeshProbe), halfExtents[1], std::min(halfExtents[2], kOnMeshProbe)};
    query.queryPolygons(centre, probe, filter, &nearest);
    // A score of 0 cannot be beaten, so the wide search is skipped then. Any other probe result
    // may lose to a polygon outside the probe.
    if (!nearest.OnPolygon()) query.queryPolygons(centre, halfExtents, filter, &nearest);
    // On failure the caller's ref and point keep their values.
    if (!nearest.Ref()) return false;
    ref = nearest.Ref();
    dtVcopy(point, nearest.Point());
    return true;
}

// Changes ref and p together, so p stays on the polygon that ref names. A failed step leaves both
// as they were.
void KeepClear(const dtNavMeshQuery& query, const dtQueryFilter* filter, PolyRef& ref, float* p, const float* inward, float clearance) {
    auto step = [&](float dx, float dz) {
        const float end[3] = {p[0] + dx, p[1], p[2] + dz};
        float result[3];
        dtPolyRef visited[16];
        int count = 0;
        if (dtStatusFailed(query.moveAlongSurface(ref, p, end, filter, result, visited, &count, 16)) || count == 0) return;
        ref = visited[count - 1];
        // moveAlongSurface does not fit the height to the surface, so it is read from the polygon
        // reached.
        float height = result[1];
        if (dtStatusSucceed(query.getPolyHeight(ref, result, &height))) result[1] = height;
        dtVcopy(p, result);
    };
    // Leaves the edge first, because a point on it gives the loop below no wall direction. The
    // step is clearance long when inward has unit length.
    if (inward[0] != 0 || inward[2] != 0) step(inward[0] * clearance, inward[2] * clearance);
    // The second pass handles a wall that the first push brought into range, as in a corner.
    for (int i = 0; i < 2; ++i) {
        float distance = clearance, hit[3], normal[3];
        if (dtStatusFailed(query.findDistanceToWall(ref, p, clearance, filter, &distance, hit, normal))) return;
        // On the edge itself the way in is unknown.
        if (distance >= clearance - 1e-3f || distance < 1e-4f) return;
        const float flat = std::sqrt(normal[0] * normal[0] + normal[2] * normal[2]);
        if (flat < 1e-5f) return;
        // Moves only the missing part: with a clearance of 0.5 and a wall 0.2 away, the step is
        // 0.3 along the flattened normal, which points away from the wall.
        step(normal[0] / flat * (clearance - distance), normal[2] / flat * (clearance - distance));
    }
}

}  // namespace Engine::NavDetail
