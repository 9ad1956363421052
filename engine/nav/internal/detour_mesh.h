#pragma once
// Private to the nav module. Detour's types are forward-declared; their headers stay in the .cpp files.

#include <string>
#include <vector>

#include "engine/nav/nav_mesh.h"

class dtNavMesh;

namespace Engine::NavDetail {

/// Polygon flags of the built mesh: plain floor, and floor inside a restricted volume.
constexpr unsigned short kOpenFlag = 1;
constexpr unsigned short kRestrictedFlag = 2;

/// Level geometry in world space: x, y, z triples and index triples, walkable and obstacle apart;
/// each restricted volume as its corners (x, y, z triples).
struct NavGeometry {
    std::vector<float> verts;
    std::vector<int> walkable;
    std::vector<int> obstacles;
    std::vector<std::vector<float>> restricted;
};

/// Runs Recast over the geometry and returns a single-tile Detour mesh (owned by the caller, free
/// with dtFreeNavMesh), or nullptr with `error` set.
dtNavMesh* BuildDetourMesh(const NavGeometry& geometry, const NavBuildSettings& settings, int& polygons, std::string& error);

}  // namespace Engine::NavDetail
