#include "engine/nav/nav_mesh.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_object.h"
#include "engine/nav/internal/detour_mesh.h"
#include "engine/nav/internal/nav_reach.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_source.h"

namespace Engine {

namespace {

constexpr int kInitialCapacity = 128;
constexpr float kArrivalSlack = 0.05f;  // metres: a path end this close counts as reached
constexpr float kEdgeMargin = 0.05f;    // metres kept beyond an agent's radius from the mesh's edge
// How far an agent looks for others to steer around, in its radii. In the open it is the customary
// twelve. The crowd keeps the six nearest it finds, but its grid query stops at the first 32 agents,
// gathered from the far corner of the range: in a packed crowd a wide range fills the six with
// distant agents and costs most of the frame. So while all six are taken the range narrows, toward
// the agents in contact, and it widens again once half of them are free.
constexpr float kOpenNeighbourRange = 12;
constexpr float kPackedNeighbourRange = 3;
constexpr float kNarrowing = 0.8f, kWidening = 1.25f;  // per frame
// The "largest agent radius" the crowd is made with only sizes its neighbour grid (cells three times
// it) and its search for an agent knocked off the mesh (twice it), so it is fixed: a wide agent
// joining never rebuilds the crowd, as it did when this grew with the widest agent. Small cells keep
// a packed crowd's 32 grid results near the agent (on 6 m cells two big bots at the tower could miss
// each other and merge); a walking horde's wider queries cost more on them.
constexpr float kCrowdGridRadius = 1.0f;
// The crowd's query filters, by the polygon flags they let through: every polygon, or all but
// restricted ground.
constexpr int kAnyFilter = 0;
constexpr int kAvoidRestrictedFilter = 1;
constexpr int kFilters = 2;
constexpr unsigned short kFilterFlags[kFilters] = {NavDetail::kOpenFlag | NavDetail::kRestrictedFlag, NavDetail::kOpenFlag};

// Detour scores 1 + divisions x rings candidate velocities per refinement pass; the crowd's own
// default (7, 2, 5) is our High, the other levels sample fewer and refine less.
struct AvoidanceLevel {
    unsigned char divisions, rings, depth;
};
constexpr AvoidanceLevel kAvoidanceLevels[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 2, 5}};  // Low, Medium, Good, High

int AvoidanceSlot(NavAvoidance quality) { return static_cast<int>(quality) - static_cast<int>(NavAvoidance::Low); }

void Copy(const Vec3& v, float* out) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }
Vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

std::string Text(const Vec3& v) {
    std::ostringstream s;
    s << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return s.str();
}

}  // namespace

struct NavMesh::Impl {
    explicit Impl(Runtime& rt) : runtime(rt) {}
    ~Impl() { Release(); }

    void Release() {
        for (NavAgent* a : agents) a->_crowdIndex = -1, a->_moving = false;
        dtFreeCrowd(crowd);
        dtFreeNavMesh(mesh);
        crowd = nullptr;
        mesh = nullptr;
        polygons = 0;
        for (NavDetail::Islands& i : islands) i.clear();
    }

    // An agent walks within its own connected piece of the mesh, as its filter walks it.
    void LabelIslands() {
        for (int f = 0; f < kFilters; ++f) NavDetail::LabelIslands(*mesh, kFilterFlags[f], islands[f]);
    }

    // In radii; an agent that never joined through Join (added by a rebuild) has none set yet.
    static float NeighbourRange(const NavAgent& a) { return a._neighbourRange > 0 ? a._neighbourRange : kOpenNeighbourRange; }

    static int FilterOf(const NavAgent& a) { return a.AvoidsRestricted() ? kAvoidRestrictedFilter : kAnyFilter; }

    // The point nearest `target` that the agent can walk to, within its destination extents. A
    // target off the mesh lands on its edge, where the agent cannot stand: the crowd keeps an agent
    // its radius away from the edge, so the point is moved in by that much.
    bool NearestReachable(const NavAgent& a, const Vec3& target, Vec3& out, dtPolyRef* refOut = nullptr) const {
        if (!crowd || a._crowdIndex < 0) return false;
        const dtNavMeshQuery& query = *crowd->getNavMeshQuery();
        const int filter = FilterOf(a);
        const int island = NavDetail::IslandOf(*mesh, islands[filter], crowd->getAgent(a._crowdIndex)->corridor.getFirstPoly());
        float c[3], e[3], p[3];
        Copy(target, c);
        Copy(a.DestinationExtents(), e);
        NavDetail::PolyRef ref = 0;
        if (!NavDetail::NearestOnIsland(query, crowd->getFilter(filter), islands[filter], island, c, e, ref, p)) return false;
        Vec3 inward = ToVec(p) - target;
        inward.y = 0;
        const Vec3 in = inward.Normalized();
        const float dir[3] = {in.x, 0, in.z};
        NavDetail::KeepClear(query, crowd->getFilter(filter), ref, p, dir, a.Radius() + kEdgeMargin);
        out = ToVec(p);
        if (refOut) *refOut = ref;
        return true;
    }

    dtCrowdAgentParams Params(const NavAgent& a) const {
        dtCrowdAgentParams p{};
        p.radius = a.Radius();
        p.height = a.Height();
        p.maxAcceleration = a.Acceleration();
        p.maxSpeed = a.Speed();
        p.collisionQueryRange = a.Radius() * NeighbourRange(a);
        p.pathOptimizationRange = a.Radius() * 30;
        p.separationWeight = 2;
        p.queryFilterType = static_cast<unsigned char>(FilterOf(a));
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
        if (a.Avoidance() != NavAvoidance::None && a._moving) {
            p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            p.obstacleAvoidanceType = static_cast<unsigned char>(AvoidanceSlot(a.Avoidance()));
        }
        return p;
    }

    // Only agents on their way steer around the others: one standing still (arrived or stopped)
    // holds its place and is walked around, instead of sidestepping whoever comes near.
    void SetMoving(NavAgent& a, bool moving) {
        const bool was = a._moving;
        a._moving = moving;
        if (was == moving || !crowd || a._crowdIndex < 0 || a.Avoidance() == NavAvoidance::None) return;
        const dtCrowdAgentParams p = Params(a);
        crowd->updateAgentParameters(a._crowdIndex, &p);
    }

    // The mesh point nearest `p`, searched within a box of half-size `ext`.
    bool Nearest(const Vec3& p, const Vec3& ext, Vec3& out, dtPolyRef* refOut = nullptr) const {
        if (!crowd) return false;
        float c[3], e[3], n[3];
        Copy(p, c);
        Copy(ext, e);
        dtPolyRef ref = 0;
        crowd->getNavMeshQuery()->findNearestPoly(c, e, crowd->getFilter(0), &ref, n);
        if (!ref) return false;  // a zero ref also means "nothing near", even on success
        out = ToVec(n);
        if (refOut) *refOut = ref;
        return true;
    }

    static Vec3 SnapExtents(const NavAgent& a) { return {std::max(2.0f, a.Radius() * 4), std::max(4.0f, a.Height() * 2), std::max(2.0f, a.Radius() * 4)}; }

    // Puts an agent into the crowd at the mesh point nearest its object.
    void Join(NavAgent& a) {
        if (!crowd || a._crowdIndex >= 0) return;
        Vec3 at;
        if (!Nearest(a.GetTransform().Position(), SnapExtents(a), at)) {
            Log::Warning("NavAgent " + a.GetSceneObject().Path() + " is not near the navigation mesh.", &a);
            return;
        }
        float p[3];
        Copy(at, p);
        a._neighbourRange = kOpenNeighbourRange;
        const dtCrowdAgentParams params = Params(a);
        int index = crowd->addAgent(p, &params);
        if (index < 0) {
            RebuildCrowd(capacity * 2);
            if (a._crowdIndex >= 0) return;  // the rebuild took it in
            index = crowd->addAgent(p, &params);
            if (index < 0) return;
        }
        a._crowdIndex = index;
        a._velocity = {};
        a.GetTransform().SetPosition(at);
        a._lastPosition = at;
        Resume(a);
    }

    // Sends an agent that (re)joined the crowd on toward the destination it had.
    void Resume(NavAgent& a) {
        if (a._hasDestination && !a._stopped && !Request(a)) ReportUnreachable(a, a._target);
    }

    static void ReportUnreachable(const NavAgent& a, const Vec3& target) {
        Log::Error("NavAgent " + a.GetSceneObject().Path() + " was sent to " + Text(target) +
                       ", but no navigation mesh it can reach lies within " + Text(a.DestinationExtents()) +
                       " of that point, so it was not sent. Move the point onto the floor or widen the agent's destination extents.",
                   &a);
    }

    void Leave(NavAgent& a) {
        if (crowd && a._crowdIndex >= 0) crowd->removeAgent(a._crowdIndex);
        a._crowdIndex = -1;
        a._moving = false;
    }

    // Sends the agent toward its target; `unreachable` tells a target with no reachable mesh near it
    // from a request the crowd refused.
    bool Request(NavAgent& a, bool* unreachable = nullptr) {
        dtPolyRef ref = 0;
        Vec3 at;
        if (!NearestReachable(a, a._target, at, &ref)) {
            if (unreachable) *unreachable = crowd && a._crowdIndex >= 0;
            return false;
        }
        float t[3];
        Copy(at, t);
        a._destination = at;
        SetMoving(a, crowd->requestMoveTarget(a._crowdIndex, ref, t));
        return a._moving;
    }

    // A new crowd of `slots` agents; everyone on the mesh moves over with their destinations.
    void RebuildCrowd(int slots) {
        for (NavAgent* a : agents) a->_crowdIndex = -1, a->_moving = false;
        dtFreeCrowd(crowd);
        crowd = dtAllocCrowd();
        capacity = slots;
        if (!crowd->init(capacity, kCrowdGridRadius, mesh)) {
            dtFreeCrowd(crowd);
            crowd = nullptr;
            throw InvalidOperationError("The navigation crowd could not be created for " + std::to_string(slots) + " agents.");
        }
        for (int f = 0; f < kFilters; ++f) crowd->getEditableFilter(f)->setIncludeFlags(kFilterFlags[f]);
        for (NavAvoidance level : {NavAvoidance::Low, NavAvoidance::Medium, NavAvoidance::Good, NavAvoidance::High}) {
            const int slot = AvoidanceSlot(level);
            dtObstacleAvoidanceParams q = *crowd->getObstacleAvoidanceParams(slot);
            q.adaptiveDivs = kAvoidanceLevels[slot].divisions;
            q.adaptiveRings = kAvoidanceLevels[slot].rings;
            q.adaptiveDepth = kAvoidanceLevels[slot].depth;
            crowd->setObstacleAvoidanceParams(slot, &q);
        }
        for (NavAgent* a : agents) {
            Vec3 at;
            if (!Nearest(a->GetTransform().Position(), SnapExtents(*a), at)) continue;
            float p[3];
            Copy(at, p);
            const dtCrowdAgentParams params = Params(*a);
            a->_crowdIndex = crowd->addAgent(p, &params);
            a->_velocity = {};
            if (a->_crowdIndex >= 0) Resume(*a);
        }
    }

    float Remaining(const NavAgent& a) const {
        if (!a._hasDestination) return 0;
        const Vec3 pos = a.GetTransform().Position();
        if (!crowd || a._crowdIndex < 0 || !a._moving) return Vec3::Distance(pos, a._destination);
        const dtCrowdAgent* ag = crowd->getAgent(a._crowdIndex);
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) return Vec3::Distance(pos, a._destination);
        float sum = 0;
        Vec3 from = ToVec(ag->npos);
        for (int i = 0; i < ag->ncorners; ++i) {
            const Vec3 c = ToVec(&ag->cornerVerts[3 * i]);
            sum += Vec3::Distance(from, c);
            from = c;
        }
        // Past the corners the crowd looks ahead to, count the straight line.
        if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) sum += Vec3::Distance(from, a._destination);
        return sum;
    }

    void Update(float dt) {
        if (!crowd || !(dt > 0)) return;
        // Objects moved by code since the last frame teleport their agents.
        for (NavAgent* a : agents) {
            if (a->_crowdIndex < 0) continue;
            const Vec3 p = a->GetTransform().Position();
            if ((p - a->_lastPosition).SqrLength() > 1e-6f) {
                Leave(*a);
                Join(*a);
            }
        }
        crowd->update(dt, nullptr);
        for (NavAgent* a : agents) {
            if (a->_crowdIndex < 0) continue;
            const dtCrowdAgent* ag = crowd->getAgent(a->_crowdIndex);
            const Vec3 pos = ToVec(ag->npos);
            const Vec3 vel = ToVec(ag->vel);
            a->_velocity = vel;
            Transform& t = a->GetTransform();
            t.SetPosition(pos);
            a->_lastPosition = t.Position();
            const Vec3 flat{vel.x, 0, vel.z};
            if (a->UpdateRotation() && flat.SqrLength() > 1e-4f)
                t.SetRotation(Quat::RotateTowards(t.Rotation(), Quat::LookRotation(flat.Normalized()), a->AngularSpeed() * dt));
            if (a->_moving && (ag->targetState == DT_CROWDAGENT_TARGET_FAILED ||
                               Remaining(*a) <= std::max(a->StoppingDistance(), kArrivalSlack))) {
                crowd->resetMoveTarget(a->_crowdIndex);
                SetMoving(*a, false);
            }
            FitNeighbourRange(*a, *ag);
        }
    }

    void FitNeighbourRange(NavAgent& a, const dtCrowdAgent& ag) {
        const float was = NeighbourRange(a);
        // Between "all taken" and "half free" it holds, or agents at the edge of a crowd would
        // narrow and widen on alternate frames.
        float range = was;
        if (ag.nneis >= DT_CROWDAGENT_MAX_NEIGHBOURS) range = std::max(kPackedNeighbourRange, was * kNarrowing);
        else if (ag.nneis <= DT_CROWDAGENT_MAX_NEIGHBOURS / 2) range = std::min(kOpenNeighbourRange, was * kWidening);
        a._neighbourRange = range;
        if (range == was) return;
        const dtCrowdAgentParams p = Params(a);
        crowd->updateAgentParameters(a._crowdIndex, &p);
    }

    Runtime& runtime;
    std::uint64_t handlerKey = 0;
    dtNavMesh* mesh = nullptr;
    dtCrowd* crowd = nullptr;
    int polygons = 0;
    int capacity = kInitialCapacity;
    std::vector<NavAgent*> agents;  // enabled agents, on the mesh or waiting for one
    NavDetail::Islands islands[kFilters];  // by crowd filter
};

NavMesh::NavMesh(Runtime& runtime) : _impl(std::make_unique<Impl>(runtime)) {
    _impl->handlerKey = runtime.Loop().AddHandler(FramePhase::Update, [this] { Update(_impl->runtime.GetClock().deltaTime); });
}

NavMesh::~NavMesh() {
    if (auto* rt = Runtime::TryCurrent(); rt == &_impl->runtime) rt->Loop().RemoveHandler(_impl->handlerKey);
}

NavMesh& NavMesh::Current() { return Runtime::Current().Service<NavMesh>(); }

NavMesh* NavMesh::TryCurrent() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->FindService<NavMesh>() : nullptr;
}

int NavMesh::Build(SceneObject& root, const NavBuildSettings& settings) { return Current().BuildFrom(root, settings); }

int NavMesh::BuildFrom(SceneObject& root, const NavBuildSettings& settings) {
    if (!Object::Resolve(root.Id())) throw ArgumentNullError("root");
    if (!(settings.cellSize > 0 && settings.cellHeight > 0 && settings.agentHeight > 0 && settings.agentRadius >= 0))
        throw ArgumentOutOfRangeError("settings", "cell sizes and agent height must be positive");
    NavDetail::NavGeometry g;
    for (NavMeshSource* s : root.GetComponentsInChildren<NavMeshSource>()) {
        if (!s->Enabled()) continue;
        if (s->Area() == NavArea::Restricted) {
            std::vector<int> unused;
            s->AppendTriangles(g.restricted.emplace_back(), unused);
        } else {
            s->AppendTriangles(g.verts, s->Area() == NavArea::Walkable ? g.walkable : g.obstacles);
        }
    }
    int polys = 0;
    std::string error;
    dtNavMesh* mesh = NavDetail::BuildDetourMesh(g, settings, polys, error);
    if (!mesh) throw InvalidOperationError("Cannot build the navigation mesh of " + root.Path() + ": " + error + ".");
    _impl->Release();
    _impl->mesh = mesh;
    _impl->polygons = polys;
    _impl->LabelIslands();
    int needed = kInitialCapacity;
    while (needed < static_cast<int>(_impl->agents.size())) needed *= 2;
    _impl->RebuildCrowd(std::max(needed, _impl->capacity));
    for (NavAgent* a : _impl->agents)
        if (a->_crowdIndex >= 0) {
            Vec3 at = ToVec(_impl->crowd->getAgent(a->_crowdIndex)->npos);
            a->GetTransform().SetPosition(at);
            a->_lastPosition = at;
        }
    return polys;
}

void NavMesh::Clear() { _impl->Release(); }
bool NavMesh::HasMesh() const { return _impl->mesh != nullptr; }
int NavMesh::PolygonCount() const { return _impl->polygons; }
int NavMesh::Capacity() const { return _impl->crowd ? _impl->capacity : 0; }

std::size_t NavMesh::AgentCount() const {
    return static_cast<std::size_t>(std::count_if(_impl->agents.begin(), _impl->agents.end(), [](NavAgent* a) { return a->_crowdIndex >= 0; }));
}

bool NavMesh::SamplePosition(const Vec3& position, float maxDistance, Vec3& onMesh) const {
    if (!(maxDistance > 0)) throw ArgumentOutOfRangeError("maxDistance", "must be positive");
    Vec3 at;
    if (!_impl->Nearest(position, {maxDistance, maxDistance, maxDistance}, at) || Vec3::Distance(at, position) > maxDistance) return false;
    onMesh = at;
    return true;
}

void NavMesh::Update(float dt) { _impl->Update(dt); }

void NavMesh::Register(NavAgent& agent) {
    if (std::find(_impl->agents.begin(), _impl->agents.end(), &agent) == _impl->agents.end()) _impl->agents.push_back(&agent);
    _impl->Join(agent);
}

void NavMesh::Unregister(NavAgent& agent) {
    _impl->Leave(agent);
    std::erase(_impl->agents, &agent);
}

bool NavMesh::NearestReachable(const NavAgent& agent, const Vec3& target, Vec3& onMesh) const {
    return _impl->NearestReachable(agent, target, onMesh);
}

bool NavMesh::RequestMove(NavAgent& agent, bool* unreachable) { return _impl->Request(agent, unreachable); }

void NavMesh::ReportUnreachable(const NavAgent& agent, const Vec3& target) const { Impl::ReportUnreachable(agent, target); }

void NavMesh::ResetMove(NavAgent& agent) {
    if (_impl->crowd && agent._crowdIndex >= 0) _impl->crowd->resetMoveTarget(agent._crowdIndex);
    _impl->SetMoving(agent, false);
}

float NavMesh::AgentRemaining(const NavAgent& agent) const { return _impl->Remaining(agent); }

bool NavMesh::WarpAgent(NavAgent& agent, const Vec3& position) {
    Vec3 at;
    if (!_impl->Nearest(position, Impl::SnapExtents(agent), at)) return false;
    _impl->Leave(agent);
    agent.GetTransform().SetPosition(at);
    _impl->Join(agent);
    return agent._crowdIndex >= 0;
}

void NavMesh::AgentParamsChanged(NavAgent& agent) {
    if (!_impl->crowd || agent._crowdIndex < 0) return;
    const dtCrowdAgentParams p = _impl->Params(agent);
    _impl->crowd->updateAgentParameters(agent._crowdIndex, &p);
}

}  // namespace Engine
