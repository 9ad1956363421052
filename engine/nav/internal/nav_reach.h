#pragma once
// Private to the nav module: which parts of a Detour mesh an agent can reach, the nearest of them to
// a point, and room for the agent there. Detour's types are forward-declared; a polygon reference is
// Detour's 32-bit dtPolyRef (checked in the .cpp).

#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace Engine::NavDetail {

using PolyRef = unsigned int;

/// The connected pieces of a mesh ("islands"), polygons joined by links: a number per polygon, by
/// tile index then polygon index; -1 for a polygon left out.
using Islands = std::vector<std::vector<int>>;

/// Numbers the islands of `mesh` as walked over the polygons with one of `includeFlags`.
void LabelIslands(const dtNavMesh& mesh, unsigned short includeFlags, Islands& out);
/// The island of a polygon; -1 for none (a null or unknown reference, or a polygon left out).
int IslandOf(const dtNavMesh& mesh, const Islands& islands, PolyRef ref);

/// The point nearest `centre` over the polygons of `island` (of any island when it is negative)
/// that `filter` passes, searched within the box of half-sizes `halfExtents`; a point above or
/// below a polygon within climbing height counts as on it. False when none lies in the box.
bool NearestOnIsland(const dtNavMeshQuery& query, const dtQueryFilter* filter, const Islands& islands, int island, const float* centre,
                     const float* halfExtents, PolyRef& ref, float* point);

/// Moves a point of the mesh away from the mesh's edges (as `filter` sees them) until `clearance`
/// metres are free around it, where the surface allows: first along `inward` (a horizontal unit
/// vector, or zero), then away from the nearest edge, twice at most (a corner has two).
void KeepClear(const dtNavMeshQuery& query, const dtQueryFilter* filter, PolyRef& ref, float* point, const float* inward, float clearance);

}  // namespace Engine::NavDetail
