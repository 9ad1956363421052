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

ENGINE_REFLECT(NavAgent, "Engine.NavAgent") {
    r.Field("_speed", &NavAgent::_speed)
        .Field("_acceleration", &NavAgent::_acceleration)
        .Field("_angularSpeed", &NavAgent::_angularSpeed)
        .Field("_radius", &NavAgent::_radius)
        .Field("_height", &NavAgent::_height)
        .Field("_stoppingDistance", &NavAgent::_stoppingDistance)
        .Field("_updateRotation", &NavAgent::_updateRotation)
        .Field("_avoidance", &NavAgent::_avoidance);
}

void NavAgent::WhenEnabled() { NavMesh::Current().Register(*this); }

void NavAgent::WhenDisabled() {
    if (NavMesh* nav = NavMesh::TryCurrent()) nav->Unregister(*this);
}

bool NavAgent::SetDestination(const Vec3& target) {
    if (!IsActiveAndEnabled() || !IsOnNavMesh()) return false;
    const Vec3 previous = _destination;
    const bool had = _hasDestination;
    _destination = target;
    _hasDestination = true;
    NavMesh& nav = NavMesh::Current();
    if (_stopped) {
        // Remember the target (snapped) without moving; SetStopped(false) starts the walk.
        Vec3 at;
        if (nav.SamplePosition(target, 4, at)) {
            _destination = at;
            return true;
        }
    } else if (nav.RequestMove(*this)) {
        return true;
    }
    _destination = previous;
    _hasDestination = had;
    return false;
}

void NavAgent::SetStopped(bool stopped) {
    if (stopped == _stopped) return;
    _stopped = stopped;
    NavMesh* nav = NavMesh::TryCurrent();
    if (!nav) return;
    if (stopped) nav->ResetMove(*this);
    else if (_hasDestination) nav->RequestMove(*this);
}

Vec3 NavAgent::Velocity() const {
    NavMesh* nav = NavMesh::TryCurrent();
    return nav ? nav->AgentVelocity(*this) : Vec3{};
}

float NavAgent::RemainingDistance() const {
    NavMesh* nav = NavMesh::TryCurrent();
    if (!nav || !_hasDestination) return 0;
    const float d = nav->AgentRemaining(*this);
    return _moving || _stopped ? d : 0;
}

bool NavAgent::Warp(const Vec3& position) {
    if (!IsActiveAndEnabled()) return false;
    return NavMesh::Current().WarpAgent(*this, position);
}

void NavAgent::ParamsChanged() {
    if (NavMesh* nav = NavMesh::TryCurrent(); nav && IsActiveAndEnabled()) nav->AgentParamsChanged(*this);
}

void NavAgent::SetSpeed(float speed) {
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
    if (quality < NavAvoidance::None || quality > NavAvoidance::High) throw ArgumentOutOfRangeError("avoidance", "is not an avoidance level");
    _avoidance = quality;
    ParamsChanged();
}

void NavAgent::SetStoppingDistance(float distance) {
    if (!(distance >= 0)) throw ArgumentOutOfRangeError("stoppingDistance", "must not be negative");
    _stoppingDistance = distance;
}

}  // namespace Engine
