#pragma once
// An agent walking on the current navigation mesh. The NavMesh service moves it every frame in the
// Update phase (after the EachFrame hooks) and writes its position, and its heading when
// `updateRotation` is on, to the scene object. Moving the object by code teleports the agent.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace Engine {

/// How hard an agent works at steering around the others: the number of candidate velocities it
/// scores each frame against its nearest neighbours. Lower levels cost less and dodge later; None
/// leaves only the push-apart that keeps agents from overlapping.
enum class NavAvoidance { None, Low, Medium, Good, High };
ENGINE_REFLECTED_ENUM(NavAvoidance)

class NavAgent : public Behaviour {
    ENGINE_REFLECTED(NavAgent)
public:
    /// Paths toward the point nearest `target` of the part of the mesh the agent can reach, searched
    /// within DestinationExtents() of it, so a target off the floor leads to the floor's nearest edge.
    /// False when there is no mesh or the agent is not on it; false, with an error logged, when no
    /// reachable mesh lies within the extents: the agent then keeps what it was doing (an agent
    /// without a destination stays where it is).
    bool SetDestination(const Vec3& target);
    /// The point the agent paths to: the target asked for last, moved onto the reachable mesh.
    const Vec3& Destination() const { return _destination; }
    bool HasDestination() const { return _hasDestination; }
    /// Stops following the path (the agent brakes at its acceleration); SetStopped(false) resumes.
    void Stop() { SetStopped(true); }
    void SetStopped(bool stopped);
    bool IsStopped() const { return _stopped; }
    /// World metres per second, as the last navigation update left it.
    Vec3 Velocity() const { return _crowdIndex >= 0 ? _velocity : Vec3{}; }
    /// Metres left along the path; 0 without a destination or once arrived.
    float RemainingDistance() const;
    /// True while the agent stands on the mesh (it is snapped on when placed just off it).
    bool IsOnNavMesh() const { return _crowdIndex >= 0; }
    /// Moves the agent (and its object) to the mesh point nearest `position`; false when none.
    bool Warp(const Vec3& position);

    /// Metres per second.
    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    /// Metres per second squared.
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    /// Degrees per second the heading turns toward the direction of travel.
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond);
    /// Metres.
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    /// The agent stops once this close (metres, along the path) to its destination.
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance);
    NavAvoidance Avoidance() const { return _avoidance; }
    void SetAvoidance(NavAvoidance quality);
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }
    /// Whether the agent keeps out of restricted ground (NavArea::Restricted): it paths around it and
    /// is never sent onto it.
    bool AvoidsRestricted() const { return _avoidsRestricted; }
    void SetAvoidsRestricted(bool avoid);
    /// Half-sizes (metres, x and z horizontal, y vertical) of the box searched around a destination
    /// for the nearest mesh point; a target farther from the mesh than this is refused.
    const Vec3& DestinationExtents() const { return _destinationExtents; }
    void SetDestinationExtents(const Vec3& halfExtents);

protected:
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    friend class NavMesh;
    void ParamsChanged();

    float _speed = 3.5f;
    float _acceleration = 8;
    float _angularSpeed = 120;
    float _radius = 0.5f;
    float _height = 2;
    float _stoppingDistance = 0;
    bool _updateRotation = true;
    NavAvoidance _avoidance = NavAvoidance::High;
    bool _avoidsRestricted = false;
    // Wide enough for a point 10 m past anything standing on the floor, shallow enough not to reach
    // a floor above or below.
    Vec3 _destinationExtents{10, 4, 10};

    // Run-time state, owned by the NavMesh service.
    int _crowdIndex = -1;
    bool _stopped = false;
    bool _hasDestination = false;
    bool _moving = false;   // a move request is active in the crowd
    Vec3 _target;           // the point asked for; re-resolved when the agent rejoins a mesh
    Vec3 _destination;      // _target moved onto the reachable mesh
    Vec3 _lastPosition;     // position last written to the object
    Vec3 _velocity;         // the crowd's, copied at each update: read every frame by movement code
    float _neighbourRange = 0;  // in radii, how far the crowd looks for others to steer around (0: not yet set)
};

}  // namespace Engine
