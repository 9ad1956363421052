/*
 * Keeps an agent's settings and its orders (where to go, whether to stop) and passes them to the
 * current NavMesh, which finds the paths and does the moving. Enabling the component registers it
 * there and disabling removes it. Setters check a value before storing it, so a rejected one
 * changes nothing, and several then call ParamsChanged to inform the service. `_crowdIndex` and
 * `_moving` belong to the service and are only read here.
 */
#include "engine/nav/nav_agent.h"

#include "engine/core/scene_object.h"
#include "engine/nav/nav_mesh.h"

namespace Engine {

ENGINE_ENUM(NavAvoidance) {
    ReflectEnum<NavAvoidance>({{"None", NavAvoidance::None},
                               {"Low", NavAvoidance::Low},
                               {"Medium", NavAvoidance::Medium},
                               {"Good", NavAvoidance::Good},
                               {"High", NavAvoidance::High}},
                              "Engine.NavAvoidance");
}

// Lists the settings only; the run-time state owned by NavMesh is left out.
ENGINE_REFLECT(NavAgent, "Engine.NavAgent") {
    r.Field("_speed", &NavAgent::_speed)
        .Field("_acceleration", &NavAgent::_acceleration)
        .Field("_angularSpeed", &NavAgent::_angularSpeed)
        .Field("_radius", &NavAgent::_radius)
        .Field("_height", &NavAgent::_height)
        .Field("_stoppingDistance", &NavAgent::_stoppingDistance)
        .Field("_updateRotation", &NavAgent::_updateRotation)
        .Field("_avoidance", &NavAgent::_avoidance)
        .Field("_avoidsRestricted", &NavAgent::_avoidsRestricted)
        .Field("_destinationExtents", &NavAgent::_destinationExtents);
}

void NavAgent::WhenEnabled() { NavMesh::Current().Register(*this); }

void NavAgent::WhenDisabled() {
    // TryCurrent rather than Current, since the agent may be disabled when no NavMesh exists.
    if (NavMesh* nav = NavMesh::TryCurrent()) nav->Unregister(*this);
}

bool NavAgent::SetDestination(const Vec3& target) {
    if (!IsActiveAndEnabled() || !IsOnNavMesh()) return false;
    NavMesh& nav = NavMesh::Current();
    // RequestMove takes no target argument, so the new target is stored on the agent before the
    // call. The old values are kept to undo that if the request fails.
    const Vec3 previousTarget = _target, previousDestination = _destination;
    const bool had = _hasDestination;
    _target = target;
    _hasDestination = true;
    bool unreachable = false;
    if (_stopped) {
        // A stopped agent keeps the destination and starts for it on SetStopped(false).
        Vec3 at;
        // Only the reachable point is looked up here, so a stopped agent learns at once whether
        // the target is refused, without any move being requested.
        unreachable = !nav.NearestReachable(*this, target, at);
        if (!unreachable) {
            _destination = at;
            return true;
        }
    } else if (nav.RequestMove(*this, &unreachable)) {
        return true;
    }
    // The agent is put back as it was, so a refused target does not disturb an earlier
    // destination.
    _target = previousTarget;
    _destination = previousDestination;
    _hasDestination = had;
    // A request can also fail with `unreachable` still false; that returns false without a report.
    if (unreachable) nav.ReportUnreachable(*this, target);
    return false;
}

void NavAgent::SetStopped(bool stopped) {
    if (stopped == _stopped) return;
    // Stored even when there is no NavMesh. The destination is kept as well, which is what lets a
    // later SetStopped(false) ask for the move again.
    _stopped = stopped;
    NavMesh* nav = NavMesh::TryCurrent();
    if (!nav) return;
    if (stopped) nav->ResetMove(*this);
    else if (_hasDestination) nav->RequestMove(*this);
}

float NavAgent::RemainingDistance() const {
    NavMesh* nav = NavMesh::TryCurrent();
    if (!nav || !_hasDestination) return 0;
    const float d = nav->AgentRemaining(*this);
    // A stopped agent still reports the distance ahead of it, while one that is neither moving nor
    // stopped reports 0 although it has a destination.
    return _moving || _stopped ? d : 0;
}

bool NavAgent::Warp(const Vec3& position) {
    if (!IsActiveAndEnabled()) return false;
    return NavMesh::Current().WarpAgent(*this, position);
}

void NavAgent::ParamsChanged() {
    // A disabled agent is not registered, so its new values are just stored.
    if (NavMesh* nav = NavMesh::TryCurrent(); nav && IsActiveAndEnabled()) nav->AgentParamsChanged(*this);
}

void NavAgent::SetSpeed(float speed) {
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected too;
    // the other float setters do the same.
    if (!(speed >= 0)) throw ArgumentOutOfRangeError("speed", "must not be negative");
    _speed = speed;
    ParamsChanged();
}

void NavAgent::SetAcceleration(float acceleration) {
    if (!(acceleration > 0)) throw ArgumentOutOfRangeError("acceleration", "must be positive");
    _acceleration = acceleration;
    ParamsChanged();
}

void NavAgent::SetAngularSpeed(float degreesPerSecond) {
    if (!(degreesPerSecond >= 0)) throw ArgumentOutOfRangeError("angularSpeed", "must not be negative");
    _angularSpeed = degreesPerSecond;
}

void NavAgent::SetRadius(float radius) {
    if (!(radius > 0)) throw ArgumentOutOfRangeError("radius", "must be positive");
    _radius = radius;
    ParamsChanged();
}

void NavAgent::SetHeight(float height) {
    if (!(height > 0)) throw ArgumentOutOfRangeError("height", "must be positive");
    _height = height;
    ParamsChanged();
}

void NavAgent::SetAvoidance(NavAvoidance quality) {
    // Catches integers cast to the enumeration, and depends on None being the first enumerator and
    // High the last.
    if (quality < NavAvoidance::None || quality > NavAvoidance::High) throw ArgumentOutOfRangeError("avoidance", "is not an avoidance level");
    _avoidance = quality;
    ParamsChanged();
}

void NavAgent::SetAvoidsRestricted(bool avoid) {
    if (avoid == _avoidsRestricted) return;
    _avoidsRestricted = avoid;
    // Comes before the new move request so that the service has the changed setting when it looks
    // for a path. A stopped agent is skipped below, as SetStopped(false) requests its move later.
    ParamsChanged();
    // The destination may lie on ground the agent now keeps out of.
    if (_hasDestination && !_stopped && IsActiveAndEnabled() && IsOnNavMesh()) NavMesh::Current().RequestMove(*this);
}

void NavAgent::SetDestinationExtents(const Vec3& halfExtents) {
    // Used by later destination searches; a destination already set is not resolved again here.
    if (!(halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0)) throw ArgumentOutOfRangeError("halfExtents", "must be positive on every axis");
    _destinationExtents = halfExtents;
}

void NavAgent::SetStoppingDistance(float distance) {
    if (!(distance >= 0)) throw ArgumentOutOfRangeError("stoppingDistance", "must not be negative");
    _stoppingDistance = distance;
}

}  // namespace Engine
