#include "game/gameplay/components/c_nav_mesh_movement.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace Oskerra::Quorrin::Components {

ENGINE_REFLECT(CNavMeshMovement, "Oskerra.Quorrin.Components.CNavMeshMovement") {
    r.Base<Trevalo::Core::ECS::EntityComponent<>>().Field("CurrentSpeed", &CNavMeshMovement::CurrentSpeed);
}

void CNavMeshMovement::OnComponentCreation() { _agent = GetComponent<Engine::NavAgent>(); }

void CNavMeshMovement::OnComponentEnable() {
    // The template's value (0 until Init) must not park the agent before the wave's speed arrives.
    CurrentSpeed.Subscribe([this](float speed) {
        if (Engine::NavAgent* agent = _agent.Get(); agent && speed > 0) agent->SetSpeed(speed);
    }).AddTo(LifetimeDisposables);
}

}  // namespace Oskerra::Quorrin::Components
