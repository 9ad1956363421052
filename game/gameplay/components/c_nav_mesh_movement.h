#pragma once
// Movement of a bot over the navigation mesh: the speed its wave gave it, its agent, and the request
// to path somewhere. The movement system turns SetDestination into agent destinations. While the
// component is enabled the agent travels at CurrentSpeed (a value of 0 or less leaves the agent's
// own speed from the template), so the speed column of the enemy table drives the bots.

#include "engine/core/math.h"
#include "engine/nav/nav_agent.h"
#include "engine/reactive/reactive_value.h"
#include "engine/reactive/signal.h"
#include "framework/ecs/entity_component.h"

namespace Oskerra::Quorrin::Components {

class CNavMeshMovement : public Trevalo::Core::ECS::EntityComponent<CNavMeshMovement> {
    ENGINE_REFLECTED(CNavMeshMovement)
public:
    /// The kind's speed from the wave row, metres per second; copied into the agent when positive.
    Engine::ReactiveValue<float> CurrentSpeed{0.0f};
    /// The agent on the same object, found when the component is created; null when there is none.
    Engine::NavAgent* Agent() const { return _agent.Get(); }
    /// Asks the agent to path to a world position.
    Engine::Signal<Engine::Vec3> SetDestination;

protected:
    void OnComponentCreation() override;
    void OnComponentEnable() override;

private:
    Engine::Handle<Engine::NavAgent> _agent;
};

}  // namespace Oskerra::Quorrin::Components
