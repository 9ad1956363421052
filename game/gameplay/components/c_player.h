#pragma once
// The player's tower as the level knows it. The level finds it among its children; the tower's stats,
// view and death belong to the tower's own behaviour, which builds on this component.

#include "engine/reactive/signal.h"
#include "framework/ecs/entity_component.h"

namespace Oskerra::Quorrin::Components {

class CPlayer : public Trevalo::Core::ECS::EntityComponent<CPlayer> {
    ENGINE_REFLECTED(CPlayer)
public:
    /// Fired once, when the tower's health first reaches zero or below.
    Engine::Signal<> Die;
};

}  // namespace Oskerra::Quorrin::Components
