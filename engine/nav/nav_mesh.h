#pragma once
// The per-runtime navigation service (Runtime::Service<NavMesh>()): one navigation mesh, built on
// request from the NavMeshSource components under a level's root, and the crowd that moves every
// enabled NavAgent on it. Agents enabled before a mesh exists join it when it is built; a rebuild
// keeps their destinations. The crowd grows as agents join (no fixed maximum).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

class NavAgent;
class Runtime;
class SceneObject;

/// Voxel sizes and the agent the mesh is carved for, in metres and degrees.
struct NavBuildSettings {
    float cellSize = 0.2f;     ///< horizontal voxel size
    float cellHeight = 0.1f;   ///< vertical voxel size
    float agentHeight = 2.0f;  ///< clearance needed above the floor
    float agentRadius = 0.4f;  ///< the mesh keeps this far from walls and obstacles
    float agentClimb = 0.4f;   ///< highest step walked up
    float maxSlope = 45;       ///< steepest walkable floor
};

class NavMesh {
public:
    explicit NavMesh(Runtime& runtime);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// The current runtime's service, created on first use.
    static NavMesh& Current();
    /// The service, or nullptr when none was created.
    static NavMesh* TryCurrent();

    /// Builds the current runtime's mesh from the active NavMeshSources under `root` (replacing the
    /// previous one) and returns its polygon count. Throws InvalidOperationError when the sources
    /// give no walkable surface.
    static int Build(SceneObject& root, const NavBuildSettings& settings = {});
    int BuildFrom(SceneObject& root, const NavBuildSettings& settings = {});
    /// Removes the mesh; agents leave it (and rejoin the next one).
    void Clear();
    bool HasMesh() const;
    int PolygonCount() const;

    /// The mesh point nearest `position` within `maxDistance` metres (horizontally and vertically).
    bool SamplePosition(const Vec3& position, float maxDistance, Vec3& onMesh) const;
    /// The point nearest `target` on the part of the mesh `agent` stands on (the part it can walk to),
    /// searched within the agent's destination extents; false when the agent is not on the mesh or
    /// nothing of its part lies within them.
    bool NearestReachable(const NavAgent& agent, const Vec3& target, Vec3& onMesh) const;

    /// Moves every agent by `dt` seconds (the Update phase calls it with the frame's scaled delta).
    void Update(float dt);
    /// Agents currently on the mesh.
    std::size_t AgentCount() const;
    /// Agent slots of the crowd (grows on demand).
    int Capacity() const;

    // For NavAgent.
    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    /// Sends the agent toward the reachable point nearest its target; false when that fails, with
    /// `unreachable` (when given) set if no reachable mesh lies near the target.
    bool RequestMove(NavAgent& agent, bool* unreachable = nullptr);
    /// Logs the error of a destination with no reachable mesh near it (development builds log).
    void ReportUnreachable(const NavAgent& agent, const Vec3& target) const;
    void ResetMove(NavAgent& agent);
    float AgentRemaining(const NavAgent& agent) const;
    bool WarpAgent(NavAgent& agent, const Vec3& position);
    void AgentParamsChanged(NavAgent& agent);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
