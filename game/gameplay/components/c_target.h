#pragma once
// Marks an entity that fighting units may aim at (the tower carries it). No data and no behaviour.

#include "framework/ecs/entity_component.h"

namespace Oskerra::Quorrin::Components {

class CTarget : public Trevalo::Core::ECS::EntityComponent<CTarget> {
    ENGINE_REFLECTED(CTarget)
};

}  // namespace Oskerra::Quorrin::Components
