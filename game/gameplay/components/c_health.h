#pragma once
// Health of a fighting unit (the tower or a bot). The component only holds the values and the hit
// signal; the unit that owns it decides what a hit does and what running out of health means.

#include "engine/reactive/reactive_value.h"
#include "engine/reactive/signal.h"
#include "framework/ecs/entity_component.h"

namespace Oskerra::Quorrin::Components {

class CHealth : public Trevalo::Core::ECS::EntityComponent<CHealth> {
    ENGINE_REFLECTED(CHealth)
public:
    /// Current health points; 0 or less means dead.
    Engine::ReactiveValue<float> CurrentHp{0.0f};
    /// Maximum health points.
    Engine::ReactiveValue<float> MaxHp{0.0f};
    /// Health points regained per second of game time.
    Engine::ReactiveValue<float> RegenHp{0.0f};
    /// Fired with the damage of one hit; the owning unit subscribes, the component does not.
    Engine::Signal<float> TakeDamage;
};

}  // namespace Oskerra::Quorrin::Components
